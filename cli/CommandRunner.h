#pragma once

#include "cli/CommandControl.h"
#include "cli/CommandLine.h"
#include "cli/Report.h"

// The one way a command on one database (its row's `perform`) is carried
// out, alone or for a shop of a fleet: the failure that ends it becomes a
// typed outcome here, and only here.

// Carries out the command into `report`, its failure included; prints
// nothing but, when `showProgress` and stderr is a terminal, the progress
// line. `control` lets another thread stop it or cancel its statement.
void PerformCommand(const CommandLine& line, bool showProgress, CommandControl& control, Report& report);

// Carries out the command and prints its report (a table, or JSON) on
// stdout and a failure's text on stderr; returns the exit code.
int RunCommand(const CommandLine& line);
