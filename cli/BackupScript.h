#pragma once

#include "cli/TriggerDefinition.h"
#include "platform/DurableFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The backup of the triggers that a run drops: an SQL script that isql runs
// as it stands (in the character set the header names: isql-fb -ch UTF8)
// and that restore reads.
//
// A header names the database, the time and the character set in which the
// run read the texts, then one entry per trigger in the order of the drops,
// each framed by marker comments:
//
//     -- emptytrigger: begin 37 STOCK_ITEM STOCK_ITEMTRIGGER1 <body bytes>
//     SET TERM ^ ;
//     CREATE TRIGGER STOCK_ITEMTRIGGER1 FOR STOCK_ITEM ACTIVE AFTER INSERT POSITION 0
//     AS ... (the source exactly as stored)^
//     COMMENT ON TRIGGER STOCK_ITEMTRIGGER1 IS '...'^
//     COMMIT^
//     SET TERM ; ^
//     -- emptytrigger: end 37 <CRC-32 of the body>
//
// The terminator is chosen per entry so that it occurs nowhere in the
// entry's statements. The body's length in the begin line and its checksum
// in the end line let restore tell a whole entry from one that a crash cut
// short; only the last entry can be cut short, since each entry is written
// in one piece and made durable before its trigger is dropped. A trigger
// that could not be backed up and was dropped all the same leaves a line
//     -- emptytrigger: unrecoverable 37 STOCK_ITEM STOCK_ITEMTRIGGER1
// so that restore can say what it cannot bring back.

// The header: the database, when the run started (UTC, ISO 8601) and the
// character set of the texts.
std::string BackupHeader(std::string_view database, std::string_view startedUtc, std::string_view characterSet);
std::string BackupEntry(std::size_t number, const TriggerDefinition& definition);
std::string UnrecoverableLine(std::size_t number, std::string_view table, std::string_view trigger);

// "<database file name without extension>-<yyyymmddThhmmssZ>.sql", from the
// "Database" setting (a path, or host:path) and the start time.
std::string DefaultBackupName(std::string_view database, std::string_view startedUtc);

// The backup being written by a run: each Append is on stable storage when
// it returns; a failure to get it there is an EBackupError.
class BackupWriter {
public:
    // Creates `path`, which must not exist, and writes the header. Throws
    // EBackupError, also for an existing file, which stays untouched.
    BackupWriter(const std::string& path, std::string_view database, std::string_view startedUtc,
                 std::string_view characterSet);

    const std::string& Path() const { return path_; }
    void Append(std::size_t number, const TriggerDefinition& definition);
    void AppendUnrecoverable(std::size_t number, std::string_view table, std::string_view trigger);

private:
    void Write(std::string_view bytes);

    std::string path_;
    platform::DurableFile file_;
};

// One entry of a backup, in file order.
struct BackupItem {
    std::size_t number = 0;  // in the removal list
    std::string table;
    std::string trigger;
    // The statements that create it again; none for an unrecoverable one.
    std::optional<std::string> create;
    std::optional<std::string> comment;
};

struct Backup {
    // The character set of the texts, in which they must go back.
    std::string characterSet = "UTF8";
    std::vector<BackupItem> items;
    // A last entry cut short (the run ended while writing it, before its
    // drop) was left out.
    bool incompleteEntryIgnored = false;
};

// Reads a backup script. Throws EBackupError for a file that cannot be
// read, is not a backup, or holds a damaged entry that is not the last one.
Backup ParseBackup(std::string_view text, const std::string& path);
Backup ReadBackup(const std::string& path);
