// emptytrigger-cli: the command-line companion of the EmptyTrigger window,
// for technicians. Its commands and options are the rows of the command
// table (cli/CommandTable.cpp); `emptytrigger-cli --help` shows them.
#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/CommandLineParser.h"
#include "cli/CommandRunner.h"
#include "cli/CommandTable.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    CommandLine line;
    try {
        line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const EUsageError& failure) {
        std::fprintf(stderr, "%s\n%s\n", failure.Message().c_str(), std::string(CliTexts::kUsageHint).c_str());
        return static_cast<int>(CommandOutcome::UsageError);
    }
    const CommandRow& row = RowOf(line.command);
    return row.perform ? RunCommand(line) : row.main(line);
}
