// help [COMMAND], --help, COMMAND --help: the usage, or one command's help,
// made from the command table.
#include "cli/CommandHelp.h"
#include "cli/CommandLine.h"
#include "cli/commands/Commands.h"

#include <cstdio>

int ShowHelp(const CommandLine& line)
{
    const std::string text = line.helpTopic ? CommandHelpText(*line.helpTopic) : UsageText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return static_cast<int>(CommandOutcome::Done);
}
