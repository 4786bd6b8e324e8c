#pragma once

#include "cli/Command.h"

#include <string>

// The texts that explain the command line, made from the command table:
// the whole usage (--help), and one command's help (help COMMAND, COMMAND
// --help).
std::string UsageText();
std::string CommandHelpText(Command command);
