#pragma once

#include "cli/CommandLine.h"
#include "cli/Report.h"

// Carries out the command and returns what it came to, its outcome and any
// failure's text included; prints nothing but, when `showProgress` and
// stderr is a terminal, the progress line.
Report PerformCommand(const CommandLine& line, bool showProgress);

// Carries out the command: prints its report (a table, or JSON) on stdout
// and a failure's text on stderr, and returns the exit code (CommandOutcome).
int RunCommand(const CommandLine& line);
