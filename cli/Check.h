#pragma once

#include "cli/CommandControl.h"
#include "cli/CommandLine.h"
#include "cli/Report.h"

// check: why a run will or will not work on this machine, for a technician.
// It reports, in order, the definition files and why they are the ones
// used, the connection definition (never its password), the driver and the
// client library with their full paths, the client's processor and
// generation, the database (server, on-disk structure, dialect, character
// set, page size, forced writes), the other attachments where the server
// tells, how many listed triggers are present, and whether a backup could be
// written here. It changes nothing: every statement runs read-only.
//
// Its outcome is Done when a run can go ahead, Failed otherwise; the first
// failing finding says why, in a technician's words.
Report PerformCheck(const CommandLine& line, CommandControl& control);
