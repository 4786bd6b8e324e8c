#pragma once

#include "cli/Report.h"

#include <cstddef>
#include <span>
#include <string>

// What a report looks like printed.

// plan, run and restore: a table of the entries the command reached, then
// the totals (of what was found and of each result in `totals`, in that
// order), the backup file and the notes; or all of it as JSON.
std::string EntriesTableText(const Report& report, std::span<const EntryResult> totals);
std::string EntriesJsonText(const Report& report, std::span<const EntryResult> totals);
// check: a line per finding, then whether a run can go ahead; or JSON.
std::string CheckTableText(const Report& report);
std::string CheckJsonText(const Report& report);

// "[37/108] PRODUCT.PRODUCTTRIGGER1 dropped"
std::string ProgressText(const ReportEntry& entry, std::size_t total);
