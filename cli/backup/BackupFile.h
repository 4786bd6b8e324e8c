#pragma once

#include "cli/backup/BackupFormat.h"
#include "platform/DurableFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The backup being written by a run: each Append is on stable storage, in
// the file the path names, when it returns; a failure to get it there is an
// EBackupError.
class BackupWriter {
public:
    // Creates `path`, which must not exist, holding the header: the file
    // either does not exist or is a whole, empty backup, whatever happens
    // meanwhile. Throws EBackupError, also for an existing file, which stays
    // untouched.
    BackupWriter(const std::string& path, const BackupOrigin& origin);

    // Also throws EBackupError when the file is no longer the one its path
    // names (removed, moved, replaced or unmounted, or its folder was), as
    // the drop that the entry covers must then not be sent.
    void Append(std::size_t number, const TriggerDefinition& definition);
    void AppendUnrecoverable(std::size_t number, std::string_view table, std::string_view trigger);
    // The entries and unrecoverable lines appended so far.
    std::size_t EntriesWritten() const { return entriesWritten_; }
    // Throws EBackupError unless the file is still the one its path names,
    // as Append checks after each write: for a change that the file must
    // cover, checked again right before it is sent.
    void CheckInPlace() const;

    // When no entry went into the file, nothing needed a backup: the file,
    // a header alone, is closed and removed, so that runs that dropped
    // nothing leave no files behind. True when it was; only while the file
    // is still the one its path names, never some other file in its place.
    bool DiscardIfEmpty();

private:
    void Write(std::string_view bytes);
    bool InPlace() const;

    std::string path_;
    std::optional<platform::DurableFile> file_;
    std::size_t entriesWritten_ = 0;
};

// The largest backup file read. An entry is at most a few megabytes.
inline constexpr std::size_t kMaxBackupSize = 256u * 1024 * 1024;

// Reads only a regular file of at most kMaxBackupSize bytes, and refuses
// anything else at once; EBackupError. Then as ParseBackup.
Backup ReadBackup(const std::string& path);
