#pragma once

#include "cli/Command.h"
#include "cli/EntryResult.h"
#include "cli/FailureKind.h"
#include "db/ConnectFailure.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the catalog says of a present trigger, as an admin tool shows it.
struct TriggerFacts {
    bool active = true;
    std::string fires;  // "AFTER INSERT OR UPDATE"; empty for a type that is no table trigger's
    int position = 0;
};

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
    // plan: the present trigger's activity, events and position.
    std::optional<TriggerFacts> facts;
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
    // For a connect that failed: why, as the client's codes say.
    std::optional<ConnectCause> connectCause;
    // check: its findings in order; the first that fails says why a run
    // cannot go ahead.
    std::vector<CheckFinding> findings;
    // check: how many listed triggers are present, once it read them.
    std::optional<std::size_t> presentListed;

    // The first entry not yet handled; a failure ends there.
    ReportEntry* Current();
    std::size_t Count(EntryResult result) const;
    // check: whether a finding says a run cannot go ahead.
    bool AnyFindingFails() const;
    // Whether any entry carries the facts of its trigger.
    bool HasTriggerFacts() const;
};
