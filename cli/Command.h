#pragma once

#include <string_view>

// What the command line asks for.
enum class Command { Plan, Run, Restore, Help };

// "plan", "run", "restore" or "help", as the command is typed.
std::string_view CommandName(Command command);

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
