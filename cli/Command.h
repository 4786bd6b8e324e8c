#pragma once

#include <cstddef>
#include <string_view>

// The commands of the command line, one row each in the command table
// (cli/CommandTable.cpp).
enum class Command { Plan, Run, Restore, Check, Fleet, Help, Version };

// "plan", "run", ... as the command is typed.
constexpr std::string_view CommandName(Command command)
{
    constexpr std::string_view kNames[] = {"plan", "run", "restore", "check", "fleet", "help", "version"};
    return kNames[static_cast<std::size_t>(command)];
}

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
