#pragma once

#include "cli/Command.h"
#include "cli/fleet/FleetTargets.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What a fleet reads back from the report of earlier fleets (JSON Lines, as
// ShopJsonLine and StartedJsonLine write them): the shops done, for
// --resume, and each shop's backups, for fleet restore. A line belongs to a
// shop when it names the shop (without regard to case, as the targets file
// compares names) and the Database the targets file gives the shop now: a
// corrected Database is another database, which no earlier line speaks for.

// One line of a fleet report.
struct ReportLine {
    std::string shop;
    std::string command;
    std::string database;
    std::string outcome;  // "started", or the shop's outcome
    std::optional<std::string> backup;
};

// The lines of `text` that read as a shop's line, in the file's order;
// anything else (a last line cut short by a crash or a full disk) is passed
// over.
std::vector<ReportLine> ReadReportLines(std::string_view text);

// The names of the `shops` whose last line for `command` says done or
// nothing to do. A shop whose last line says it started was stopped before
// it ended (the fleet was killed), and is not done.
std::set<std::string> DoneBefore(const std::vector<ReportLine>& lines, Command command,
                                 const std::vector<FleetShop>& shops);

// A backup that the report's run lines name for a shop.
struct NamedBackup {
    std::string path;
    // Named only by the line written when its run started: the run ended
    // without a line of its own (the fleet was killed). Such a run makes its
    // backup before its first drop, so a file that is not there was never
    // made, and that run dropped nothing.
    bool onlyAtStart = false;
};

// The backups that the report's `run` lines name for `shop`, newest first
// (a later line is newer), each once. The path a started line chose is left
// out when the run's own line says it made no backup (the shop could not be
// reached, say).
std::vector<NamedBackup> BackupsOf(const std::vector<ReportLine>& lines, const FleetShop& shop);
