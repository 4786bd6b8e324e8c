#pragma once

#include "cli/TriggerDefinition.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The backup of the triggers that a run drops: an SQL script that isql runs
// as it stands (in the character set the header names: isql-fb -ch UTF8)
// and that restore reads.
//
// A header names the database, the time and the character set in which the
// run read the texts (its canonical upper-case name), the database's file as
// its server names it and its SQL dialect (so that restore can tell another
// shop's database, or one where the sources mean other things), then one
// entry per trigger in the order of the drops, each framed by marker
// comments:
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
// restored. Backups of the earlier formats are read too: the first ("backup
// 1"), whose unrecoverable lines carry no checksum, and the second, whose
// header names no database file and no dialect.
//
// Line ends: a backup whose line ends were converted to CR LF on the way
// (by mail, or by an editor on Windows) is read as well, when every line end
// of its header and markers is CR LF. The length and the checksum are those
// of the original LF form, which is recovered exactly when every LF became
// CR LF, and when only the LFs without a CR before them did so (then a
// source, or a description, must have had either CR LF or LF line ends
// throughout, as texts written on one system have); an entry for which no
// such form fits is damaged.

// The lines that frame a backup's parts, as the writer writes them and the
// reader expects them.
namespace BackupMarkers {
inline constexpr std::string_view kTitle =
    "-- EmptyTrigger backup: the triggers that emptytrigger-cli run dropped, each written here before";
inline constexpr std::string_view kVersionLine = "-- emptytrigger: backup 3";
// The second format, whose header names no database file and no dialect.
inline constexpr std::string_view kSecondVersionLine = "-- emptytrigger: backup 2";
// The first format, whose unrecoverable lines carry no checksum.
inline constexpr std::string_view kFirstVersionLine = "-- emptytrigger: backup 1";
inline constexpr std::string_view kCharacterSet = "-- emptytrigger: character set ";
inline constexpr std::string_view kDatabaseFile = "-- emptytrigger: database file ";
inline constexpr std::string_view kDialect = "-- emptytrigger: dialect ";
inline constexpr std::string_view kAutoDdlOff = "SET AUTODDL OFF;";
inline constexpr std::string_view kBegin = "-- emptytrigger: begin ";
inline constexpr std::string_view kEnd = "-- emptytrigger: end ";
inline constexpr std::string_view kUnrecoverable = "-- emptytrigger: unrecoverable ";
inline constexpr std::string_view kSetTerm = "SET TERM ";
// What the words of the marker lines are made of: numbers, catalog names,
// checksums.
inline constexpr std::string_view kMarkerWordCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_$abcdef ";
}  // namespace BackupMarkers

// Where a backup comes from, as its header says.
struct BackupOrigin {
    // "Database" as the connection definition names it, for people.
    std::string database;
    // When the run started (UTC, ISO 8601).
    std::string startedUtc;
    // The character set of the texts.
    std::string characterSet;
    // The database file as the server names it (isc_info_db_id), and its
    // SQL dialect: restore compares them with the database it restores to.
    std::string databaseFile;
    int dialect = 3;
};

std::string BackupHeader(const BackupOrigin& origin);
std::string BackupEntry(std::size_t number, const TriggerDefinition& definition);
std::string UnrecoverableLine(std::size_t number, std::string_view table, std::string_view trigger);
// The unrecoverable line of the first format, without a checksum.
std::string FirstFormatUnrecoverableLine(std::size_t number, std::string_view table, std::string_view trigger);

// "<database file name without extension>-<yyyymmddThhmmssZ>.sql", from the
// "Database" setting (a path, or host:path) and the start time.
std::string DefaultBackupName(std::string_view database, std::string_view startedUtc);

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

// Reads the statements back out of an entry's body (in its LF form), as
// BackupEntry lays them out, into `item`, whose table and trigger the
// statements must name; false for anything else.
bool ReadEntryBody(std::string_view body, BackupItem& item);

struct Backup {
    // The character set of the texts, in which they must go back; its
    // canonical upper-case name.
    std::string characterSet = "UTF8";
    // The database file as its server named it, and its dialect; none in a
    // backup of a format before the third.
    std::optional<std::string> databaseFile;
    std::optional<int> dialect;
    std::vector<BackupItem> items;
    // A last entry cut short (the run ended while writing it, before its
    // drop) was left out.
    bool incompleteEntryIgnored = false;
};

// The pieces of the markers: a catalog name (what goes into a restore's
// statements must be a name and nothing else), a character set's name in
// any case and its canonical spelling, and a checksum as eight hex digits.
bool IsBackupIdentifier(std::string_view name);
bool IsCharacterSetName(std::string_view name);
std::string CanonicalCharacterSetName(std::string_view name);
std::string Hex8(std::uint32_t value);
