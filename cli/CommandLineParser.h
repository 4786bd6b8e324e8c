#pragma once

#include "cli/CommandLine.h"

#include <string>
#include <vector>

// The arguments after the program name, read by the command table. Throws
// EUsageError with a text that says what is wrong.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
