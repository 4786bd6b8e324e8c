#pragma once

#include "cli/CommandControl.h"
#include "cli/CommandLine.h"
#include "cli/Report.h"
#include "removal/RemovalSession.h"

// The window's session settings with what the command line changes: other
// definition files or definition, another database, the password from the
// environment, read-only statements for plan and check.
SessionSettings SessionSettingsOf(const CommandLine& line);

// Carries out plan, run or restore and returns what it came to, its outcome
// and any failure's text included; prints nothing but, when `showProgress`
// and stderr is a terminal, the progress line. `control` lets another thread
// stop it or cancel its statement.
Report PerformCommand(const CommandLine& line, bool showProgress, CommandControl& control);

// Carries out the command: prints its report (a table, or JSON) on stdout
// and a failure's text on stderr, and returns the exit code (CommandOutcome).
int RunCommand(const CommandLine& line);
