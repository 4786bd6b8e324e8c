#pragma once

#include "cli/CommandLine.h"

// Carries out the command: prints its report (a table, or JSON) on stdout
// and a failure's text on stderr, and returns the exit code: 0 done, 1 a
// failure, 3 refused because a trigger cannot be backed up.
int RunCommand(const CommandLine& line);
