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
// run read the texts (its canonical upper-case name), then one entry per
// trigger in the order of the drops, each framed by marker comments:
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
// entry's statements. A trigger that could not be backed up and was dropped
// all the same leaves a line
//     -- emptytrigger: unrecoverable 37 STOCK_ITEM STOCK_ITEMTRIGGER1 <CRC-32 of "37 STOCK_ITEM STOCK_ITEMTRIGGER1">
// so that restore can say what it cannot bring back.
//
// Reading is strict and in order, since whatever an entry holds is run as
// SQL: after the header come only entries, unrecoverable lines and blank
// lines, and an entry must be exactly what the writer makes of its own
// statements (terminator, layout, length and checksum). Each entry is
// written in one piece and made durable before its trigger is dropped, so
// a crash can cut short only the last one, and only by the end of the
// file: that entry's trigger was not dropped, and it is left out. Anything
// else that does not fit is damage, wherever it is, and nothing is
// restored. Backups of the first format (which "backup 1" names) are read
// too: their unrecoverable lines carry no checksum.
//
// Line ends: a backup whose line ends were converted to CR LF on the way
// (by mail, or by an editor on Windows) is read as well, when every line end
// of its header and markers is CR LF. The length and the checksum are those
// of the original LF form, which is recovered exactly when every LF became
// CR LF, and when only the LFs without a CR before them did so (then a
// source, or a description, must have had either CR LF or LF line ends
// throughout, as texts written on one system have); an entry for which no
// such form fits is damaged.

// The header: the database, when the run started (UTC, ISO 8601) and the
// character set of the texts.
std::string BackupHeader(std::string_view database, std::string_view startedUtc, std::string_view characterSet);
std::string BackupEntry(std::size_t number, const TriggerDefinition& definition);
std::string UnrecoverableLine(std::size_t number, std::string_view table, std::string_view trigger);

// "<database file name without extension>-<yyyymmddThhmmssZ>.sql", from the
// "Database" setting (a path, or host:path) and the start time.
std::string DefaultBackupName(std::string_view database, std::string_view startedUtc);

// The backup being written by a run: each Append is on stable storage, in
// the file the path names, when it returns; a failure to get it there is an
// EBackupError.
class BackupWriter {
public:
    // Creates `path`, which must not exist, holding the header: the file
    // either does not exist or is a whole, empty backup, whatever happens
    // meanwhile. Throws EBackupError, also for an existing file, which stays
    // untouched.
    BackupWriter(const std::string& path, std::string_view database, std::string_view startedUtc,
                 std::string_view characterSet);

    const std::string& Path() const { return path_; }
    // Also throws EBackupError when the file is no longer the one its path
    // names (removed, moved, replaced or unmounted, or its folder was), as
    // the drop that the entry covers must then not be sent.
    void Append(std::size_t number, const TriggerDefinition& definition);
    void AppendUnrecoverable(std::size_t number, std::string_view table, std::string_view trigger);
    // The entries and unrecoverable lines appended so far.
    std::size_t EntriesWritten() const { return entriesWritten_; }

private:
    void Write(std::string_view bytes);

    std::string path_;
    platform::DurableFile file_;
    std::size_t entriesWritten_ = 0;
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

// The text that holds `item` in a backup, exactly as the writer lays it out
// (with LF line ends): its entry, or, for one without statements, its
// unrecoverable line.
std::string BackupItemText(const BackupItem& item);

struct Backup {
    // The character set of the texts, in which they must go back; its
    // canonical upper-case name.
    std::string characterSet = "UTF8";
    std::vector<BackupItem> items;
    // A last entry cut short (the run ended while writing it, before its
    // drop) was left out.
    bool incompleteEntryIgnored = false;
};

// The largest backup file read. An entry is at most a few megabytes.
inline constexpr std::size_t kMaxBackupSize = 256u * 1024 * 1024;

// Reads a backup script. An empty file, or one that ends inside the header,
// is the backup of a run that ended before it dropped anything: no entries.
// Throws EDamagedBackup for a damaged header or entry (with the entry's
// place, its line and the reason), and EBackupError for a file that is not a
// backup.
Backup ParseBackup(std::string_view text, const std::string& path);
// Reads only a regular file of at most kMaxBackupSize bytes, and refuses
// anything else at once; EBackupError.
Backup ReadBackup(const std::string& path);

// Refuses, with EUnlistedEntry, a backup that holds an entry this tool does
// not write: one whose (table, trigger) pair is not on the removal list, or
// whose number is not that pair's place in the list, or that does not come
// after the entry before it in the list's order. A backup is no
// authentication, so restore brings back only what a run can have removed,
// unless `allowUnlisted` says a technician knows better.
void RefuseUnlistedEntries(const Backup& backup, const std::string& path, bool allowUnlisted);
