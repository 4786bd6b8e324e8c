#pragma once

#include <string_view>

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
    RolledBack,        // dropped in a transaction that was then rolled back
    Unknown,           // dropped in a transaction whose commit ended with the connection
    DroppedElsewhere,  // found, then dropped by another attachment before this one could
};

// The words the reports use: "drop", "would drop", "already present", ...
std::string_view ActionText(EntryAction action);
std::string_view ResultText(EntryResult result);
