#pragma once

#include "cli/Command.h"

#include <optional>
#include <string>
#include <vector>

// What the command line asks for.
struct CommandLine {
    Command command = Command::Help;
    bool json = false;
    // help: the command whose help is asked for; none for the whole usage.
    std::optional<Command> helpTopic;

    // Where the connection comes from; each unset one is the window's.
    std::optional<std::string> connectionsFile;
    std::optional<std::string> driversFile;
    std::optional<std::string> connectionName;
    std::optional<std::string> database;
    // A fleet's shop: its section of the targets file, read once before any
    // shop ran, which its connection takes instead of reading the file.
    std::optional<std::vector<std::string>> connectionLines;
    // The environment variables that may hold the password, the first that
    // is set and not empty winning over the definition's Password.
    std::vector<std::string> passwordVariables = {"EMPTYTRIGGER_PASSWORD"};
    // --password-file: the file, and the password read from it when the
    // line was parsed; it wins over the variables and the definition.
    struct PasswordFile {
        std::string path;
        std::string password;
    };
    std::optional<PasswordFile> passwordFile;

    // run
    std::optional<std::string> backupFile;
    bool noBackup = false;
    bool allowUnrecoverable = false;
    bool atomic = false;

    // restore
    std::string restoreFile;
    bool allowUnlisted = false;
    bool allowOtherDatabase = false;
    bool allowOtherDialect = false;
    bool keepGoing = false;

    // run and restore: a trigger on several events may go where the server
    // can create it again only as one trigger per event.
    bool splitMultiEvent = false;

    // run and restore: how long one statement may take before it is cancelled.
    int statementTimeoutSeconds = 120;

    // fleet: the command run for every shop, the targets file whose sections
    // are the shops, and how the fleet is run.
    Command fleetCommand = Command::Plan;
    std::string targetsFile;
    std::vector<std::string> only;
    int parallel = 4;
    std::optional<std::string> backupFolder;
    std::optional<std::string> reportFile;
    std::optional<std::string> resumeFile;
    // fleet restore: the fleet report whose backups it restores.
    std::optional<std::string> fromFile;
    int shopTimeoutSeconds = 300;
};
