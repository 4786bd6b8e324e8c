#pragma once

#include "cli/Command.h"

#include <string_view>

struct Report;

// What kind of failure ended a command. It alone decides the command's exit
// code and, in a fleet, the shop's outcome (OutcomeOf).
enum class FailureKind {
    // Refused before the change it would have made: exit code 3.
    Refused,
    // The backup could not be created or written (or read, for restore).
    BackupFailed,
    // The connection could not be made: the database never answered.
    NotConnected,
    // A failure after the database answered.
    Failed,
    // Asked to stop: interrupted, or a timeout ran out.
    Stopped,
    // The connection was lost during a commit, whose fate is the server's.
    OutcomeUnknown,
};

// What one shop of a fleet came to.
enum class ShopOutcome {
    Done,         // the command did its work
    NothingToDo,  // none of the listed triggers was there
    Failed,       // a failure after the database answered: its text says which
    Unreachable,  // no connection: the database could not be reached or refused the login
    Refused,      // not touched, or stopped, because a trigger could not be backed up
};

// "done", "nothing to do", "failed", "unreachable", "refused".
std::string_view ShopOutcomeText(ShopOutcome outcome);

struct ReportOutcome {
    CommandOutcome exitCode;
    ShopOutcome shop;
};

// The exit code of a command that made `report`, and what it means for a
// shop of a fleet.
ReportOutcome OutcomeOf(const Report& report);
