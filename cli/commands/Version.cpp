// version, --version, -V: which build this is, for the first question about
// a shop's PC.
#include "cli/CommandLine.h"
#include "cli/commands/Commands.h"
#include "version/VersionText.h"

#include <cstdio>

int ShowVersion(const CommandLine& /*line*/)
{
    const std::string text = VersionText("emptytrigger-cli") + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return static_cast<int>(CommandOutcome::Done);
}
