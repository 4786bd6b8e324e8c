#pragma once

#include "platform/Exception.h"

// The companion's own failures beside the database's. Each ends the command
// with its own exit code (see main.cpp).

// The command line is not one the program understands: exit code 2.
class EUsageError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EUsageError"; }
};

// A trigger about to be dropped cannot be backed up: exit code 3.
class EUnrecoverableTrigger : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EUnrecoverableTrigger"; }
};

// The backup file cannot be created, written or read, or is not a backup.
class EBackupError : public Exception {
public:
    using Exception::Exception;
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
// the removal order puts no such entry: exit code 3.
class EUnlistedEntry : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EUnlistedEntry"; }
};
