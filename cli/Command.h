#pragma once

// The commands of the command line, one row each in the command table
// (cli/CommandTable.cpp).
enum class Command { Plan, Run, Restore, Check, Fleet, Help, Version };

// How a command ended; the value is the program's exit code.
enum class CommandOutcome {
    Done = 0,
    // A failure: its text is on stderr, and nothing after it was attempted.
    Failed = 1,
    // The command line is wrong.
    UsageError = 2,
    // Refused before the change it would have made (a trigger that cannot be
    // backed up, a backup entry the tool never removes).
    Refused = 3,
};
