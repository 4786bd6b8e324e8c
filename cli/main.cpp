// emptytrigger-cli: the command-line companion of the EmptyTrigger window,
// for technicians. See UsageText (cli/CommandLine.cpp) for what it does.
#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"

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
        return 2;
    }
    return RunCommand(line);
}
