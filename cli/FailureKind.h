#pragma once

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
    // Asked to stop because a timeout ran out.
    Stopped,
    // Asked to stop by the user (Ctrl+C) or the system.
    Interrupted,
    // The connection was lost during a commit, whose fate is the server's.
    OutcomeUnknown,
};
