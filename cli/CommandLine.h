#pragma once

#include "cli/Command.h"

#include <optional>
#include <string>
#include <vector>

// What the command line asks for.
struct CommandLine {
    Command command = Command::Help;
    bool json = false;

    // Where the connection comes from; each unset one is the window's.
    std::optional<std::string> connectionsFile;
    std::optional<std::string> driversFile;
    std::optional<std::string> connectionName;
    std::optional<std::string> database;

    // run
    std::optional<std::string> backupFile;
    bool noBackup = false;
    bool allowUnrecoverable = false;

    // restore
    std::string restoreFile;
};

// The arguments after the program name. Throws EUsageError with a text that
// says what is wrong.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What --help prints.
std::string UsageText();
