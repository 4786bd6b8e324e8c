#pragma once

#include "cli/Command.h"
#include "cli/CommandTable.h"
#include "cli/Outcome.h"
#include "cli/Report.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What one shop of a fleet came to, as its summary row and its report line
// show it.
struct ShopResult {
    std::string shop;
    Command command = Command::Plan;
    // The shop's Database as the targets file gives it.
    std::string database;
    ShopOutcome outcome = ShopOutcome::Failed;
    std::size_t present = 0;         // plan, run, check: listed triggers found
    std::size_t changed = 0;         // dropped (run), would drop (plan), restored (restore)
    std::size_t alreadyPresent = 0;  // restore: entries whose trigger was there already
    // run: the backup, which holds every trigger the shop's run dropped.
    std::optional<std::string> backup;
    // restore: the backups restored from, newest first (the last one the
    // one that failed, if one did).
    std::vector<std::string> from;
    std::optional<std::string> failure;
    // For a connect that failed: why, as the client's codes say.
    std::optional<ConnectCause> cause;
    // What the shop's reports note was done otherwise than asked (a
    // description its server cannot take), one sentence after another.
    std::optional<std::string> notes;
    double seconds = 0;
};

// Adds a command's report to the shop's result. The first report makes the
// outcome; a later one (restore: the next backup) adds its figures and its
// notes, and its outcome unless that says less (nothing to do after done).
void AddReport(ShopResult& result, const Report& report, bool first);

// Adds a sentence to the result's notes.
void AddNote(ShopResult& result, const std::string& note);

// Whether a change of the report's command (a drop, a create) had been sent
// and not yet come back when the report was read: its entry is to change,
// and has no result yet.
bool ChangeUnderWay(const Report& report);

// One line of the fleet's JSON Lines report, with its line end.
std::string ShopJsonLine(const ShopResult& result);
// The line written, and on the disk, before the shop's command starts: its
// shop, command and Database, with the backup its run will write (restore:
// the backups it will restore), and the outcome "started".
std::string StartedJsonLine(const ShopResult& planned);

// The figure of the result that `count` names; the command table says which
// figures each command's lines and summary rows show.
std::size_t FigureOf(const ShopResult& result, ShopCount count);
