#pragma once

#include "cli/Command.h"
#include "cli/Outcome.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a command meant to do with an entry.
enum class EntryAction { Drop, None, Create, Skip };

// What an entry came to.
enum class EntryResult {
    NotAttempted,
    WouldDrop,
    Absent,
    Dropped,
    Restored,
    AlreadyPresent,
    NotRestorable,
    Refused,
    Failed,
    RolledBack,  // dropped in a transaction that was then rolled back
    Unknown,     // dropped in a transaction whose commit ended with the connection
};

// The words the reports use: "drop", "would drop", "already present", ...
std::string_view ActionText(EntryAction action);
std::string_view ResultText(EntryResult result);

// What one entry came to. `found` and `action` stay unset for an entry the
// command never reached.
struct ReportEntry {
    ReportEntry(std::size_t number, std::string table, std::string trigger)
        : number(number), table(std::move(table)), trigger(std::move(trigger))
    {
    }

    std::size_t number;  // in the removal list
    std::string table;
    std::string trigger;
    std::optional<bool> found;
    std::optional<EntryAction> action;
    EntryResult result = EntryResult::NotAttempted;
};

// One finding of check: how it bodes for a run, what was looked at and what
// was found.
struct CheckFinding {
    enum class Mark { Ok, Warn, Fail };
    Mark mark = Mark::Ok;
    std::string item;  // "connections", "drivers", "definition", "driver", "client", "database", ...
    std::string text;
};

// "ok", "warn", "fail".
std::string_view MarkText(CheckFinding::Mark mark);

// The outcome of one command, printed as a table or as JSON.
struct Report {
    Command command = Command::Help;
    std::string database;
    std::optional<std::string> backup;
    std::size_t backupEntries = 0;  // run: the entries written to the backup
    std::vector<ReportEntry> entries;
    bool incompleteEntryIgnored = false;  // restore: a last backup entry cut short
    // The connection was opened: a failure came after the database answered.
    bool connected = false;
    // What was done otherwise than the entries say (a description the
    // server cannot take, a trigger split by events), one sentence each.
    std::vector<std::string> notes;
    // What ended the command early, and its text; none when it did all.
    std::optional<FailureKind> failureKind;
    std::optional<std::string> failure;
    // check: its findings in order; the first that fails says why a run
    // cannot go ahead.
    std::vector<CheckFinding> findings;

    // The first entry not yet handled; a failure ends there.
    ReportEntry* Current();
    std::size_t Count(EntryResult result) const;
};

// plan, run and restore: a table of the entries the command reached, then
// the totals, the backup file and the notes; or all of it as JSON.
std::string EntriesTableText(const Report& report);
std::string EntriesJsonText(const Report& report);
// check: a line per finding, then whether a run can go ahead; or JSON.
std::string CheckTableText(const Report& report);
std::string CheckJsonText(const Report& report);

// "[37/108] PRODUCT.PRODUCTTRIGGER1 dropped"
std::string ProgressText(const ReportEntry& entry, std::size_t total);
