#pragma once

#include "cli/Report.h"
#include "cli/ResolvedConnection.h"
#include "cli/TriggerDefinition.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class BackupWriter;
class CommandContext;
struct CommandLine;

// Why a trigger cannot be backed up: no stored source, a type that is no
// table trigger's, or a text that reaches the BLOB size (`blobLimit`, none
// for no limit) and may have been cut there.
std::optional<std::string> WhyNotBackedUp(const TriggerDefinition& definition,
                                          const std::optional<std::size_t>& blobLimit);

// The definition as a backup written over a connection to `server` holds
// it: without its description where the server has no COMMENT ON.
TriggerDefinition AsBackedUp(const TriggerDefinition& definition, const DatabaseInformation& server);

// Writes each trigger to the backup before its drop: its definition, or,
// where the run may drop it without one, a line that says it cannot come
// back. A trigger that cannot be backed up, or that the backup would hold
// as a definition the server could not create again, refuses the run
// (EUnrecoverableTrigger), its entry marked refused.
class BackupKeeper {
public:
    BackupKeeper(BackupWriter& backup, Report& report, const CommandLine& line, const ResolvedConnection& connection);

    void BackUpBeforeDrop(std::size_t number, const TriggerDefinition& definition, ReportEntry& entry);

    // Refuses, before any drop, a trigger that BackUpBeforeDrop would refuse for the
    // server's sake rather than its own: one that restore could not create
    // again over this connection (on several events where the server has
    // none and no split is allowed; too long for its client and server).
    void RefuseUnrecreatable(const TriggerDefinition& definition, ReportEntry& entry) const;
    // Whether RefuseUnrecreatable can refuse anything over this connection.
    bool MayRefuseUnrecreatable() const;

    // Why the trigger cannot be backed up over this connection.
    std::optional<std::string> WhyNotBackedUp(const TriggerDefinition& definition) const;

    const DatabaseInformation& Server() const { return target_.server; }

private:
    // The definition as the backup holds it (AsBackedUp), with a note where
    // its description is left out.
    TriggerDefinition AsRecreatable(const TriggerDefinition& definition);

    BackupWriter& backup_;
    Report& report_;
    const bool allowUnrecoverable_;
    const bool splitAllowed_;
    const std::optional<std::size_t> blobLimit_;
    const RecreationTarget target_;
};

// The backup of a run that writes one: created under the line's name for it,
// or the default name (in the current folder) from the database and the
// start time; the report names it in full. Whatever way the run ends,
// Finish leaves no file where no entry went in, and the report says so.
class RunBackup {
public:
    RunBackup(CommandContext& context, const ResolvedConnection& connection, const std::string& started);
    ~RunBackup();
    RunBackup(const RunBackup&) = delete;
    RunBackup& operator=(const RunBackup&) = delete;

    BackupWriter& Writer() { return *writer_; }
    BackupKeeper& Keeper() { return *keeper_; }

private:
    Report& report_;
    std::unique_ptr<BackupWriter> writer_;
    std::unique_ptr<BackupKeeper> keeper_;
};
