#pragma once

#include "cli/FailureKind.h"
#include "platform/Exception.h"

// The command line's own failures beside the database's. Each carries the
// kind that decides the command's exit code (OutcomeOf).
class ECommandFailure : public Exception {
public:
    ECommandFailure(FailureKind kind, std::string message) : Exception(std::move(message)), kind_(kind) {}
    FailureKind Kind() const noexcept { return kind_; }

private:
    FailureKind kind_;
};

// The command line is not one the program understands: exit code 2. It is
// raised before any command runs, so it carries no kind of a command's.
class EUsageError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EUsageError"; }
};

// A trigger about to be dropped cannot be backed up, or cannot be created
// again on this server as it is: refused, exit code 3.
class EUnrecoverableTrigger : public ECommandFailure {
public:
    explicit EUnrecoverableTrigger(std::string message) : ECommandFailure(FailureKind::Refused, std::move(message)) {}
    const char* ClassName() const noexcept override { return "EUnrecoverableTrigger"; }
};

// The backup file cannot be created, written or read, or is not a backup.
class EBackupError : public ECommandFailure {
public:
    explicit EBackupError(std::string message) : ECommandFailure(FailureKind::BackupFailed, std::move(message)) {}
    const char* ClassName() const noexcept override { return "EBackupError"; }
};

// A backup file whose header or one of whose entries was changed or damaged
// after it was written (rather than cut short by the end of the file).
class EDamagedBackup : public EBackupError {
public:
    using EBackupError::EBackupError;
    const char* ClassName() const noexcept override { return "EDamagedBackup"; }
};

// A backup entry names a trigger this tool never removes, or stands where
// the removal order puts no such entry: refused, exit code 3.
class EUnlistedEntry : public ECommandFailure {
public:
    explicit EUnlistedEntry(std::string message) : ECommandFailure(FailureKind::Refused, std::move(message)) {}
    const char* ClassName() const noexcept override { return "EUnlistedEntry"; }
};
