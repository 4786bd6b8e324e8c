#pragma once

#include "cli/CommandLine.h"

// emptytrigger-cli fleet plan|run|check: the command for every shop of a
// targets file, several at a time, each on a connection of its own. One
// shop's failure never stops or changes another's. Prints a summary (a
// table, or JSON Lines) and returns the exit code: 0 when every shop is done
// or had nothing to do, 1 otherwise, 2 for a targets file or option that
// cannot be used (nothing runs then).
int RunFleet(const CommandLine& line);
