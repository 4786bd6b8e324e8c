#pragma once

#include <string>

// The bash completion of emptytrigger-cli, made from the command table:
// commands, each command's own options, fleet's shop commands and the
// options that go with each, and file names where a value or an operand is
// a file.
std::string BashCompletionText();
