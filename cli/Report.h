#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    std::optional<std::string> action;  // "drop", "none", "create", "skip"
    // "would drop", "absent", "dropped", "restored", "already present",
    // "not restorable", "refused", "failed" or "not attempted"
    std::string result = "not attempted";
};

// The outcome of one command, printed as a table or as JSON.
struct Report {
    std::string command;  // "plan", "run" or "restore"
    std::string database;
    std::optional<std::string> backup;
    std::vector<ReportEntry> entries;
    bool incompleteEntryIgnored = false;  // restore: a last backup entry cut short
    std::optional<std::string> failure;

    // The first entry not yet handled; a failure ends there.
    ReportEntry* Current();
};

// A table of the entries the command reached, then the totals, the backup
// file and the notes.
std::string TableText(const Report& report);
std::string JsonText(const Report& report);

// "[37/108] PRODUCT.PRODUCTTRIGGER1 dropped"
std::string ProgressText(const ReportEntry& entry, std::size_t total);
