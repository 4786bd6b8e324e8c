#pragma once

#include <string_view>

// The texts that the command-line companion words itself; "%s" stands for
// what FormatText fills in. Failures of the connection and the database keep
// the window's texts (platform/FailureTexts.h) and the database's own.
namespace CliTexts {

// Triggers that cannot be backed up
inline constexpr std::string_view kNoSource =
    "Trigger %s on table %s has no stored source text, so it cannot be backed up";
inline constexpr std::string_view kUnknownTriggerType =
    "Trigger %s on table %s has the type %s, which is not one of a table trigger, so it cannot be backed up";
inline constexpr std::string_view kSourceMayBeCut =
    "The source text of trigger %s on table %s reaches the connection's BlobSize (%s KB) and may have been cut, so "
    "it cannot be backed up; set BlobSize=-1 in the connection definition";
inline constexpr std::string_view kRefusedUnrecoverable =
    "%s. Nothing more was dropped; run again with --allow-unrecoverable to drop it without a backup.";

// The backup file
inline constexpr std::string_view kBackupExists = "The backup file '%s' already exists; it is never overwritten";
inline constexpr std::string_view kCannotCreateBackup = "Cannot create the backup file '%s': %s";
inline constexpr std::string_view kCannotWriteBackup = "Cannot write the backup file '%s': %s";
inline constexpr std::string_view kCannotReadBackup = "Cannot read the backup file '%s': %s";
inline constexpr std::string_view kNotABackup = "'%s' is not a backup written by emptytrigger-cli";
inline constexpr std::string_view kBackupGone =
    "The backup file '%s' is no longer there: it, or its folder, was removed, moved, replaced or unmounted while the "
    "run went on. Nothing more was dropped; the entries of the triggers dropped so far went with that file";

// Why a backup file is not read
inline constexpr std::string_view kNotARegularFile = "it is not a regular file";
inline constexpr std::string_view kLargerThan = "it is larger than %s, more than any backup holds";

// A backup that was changed or damaged after it was written: where, and why
inline constexpr std::string_view kDamagedHeader =
    "The header of the backup file '%s' is damaged at line %s. Nothing was restored.";
inline constexpr std::string_view kDamagedEntry =
    "Entry %s of the backup file '%s' is damaged at line %s (%s). Nothing was restored.";
inline constexpr std::string_view kNoReadableEntry =
    "The backup file '%s' holds no readable entry after its header: line %s is damaged (%s). Nothing was restored.";
inline constexpr std::string_view kNotAnEntry = "the line is neither an entry nor a blank line";
inline constexpr std::string_view kUnreadableMarker = "its marker line is unreadable";
inline constexpr std::string_view kEndMissing = "its end is missing";
inline constexpr std::string_view kLengthMismatch = "its length does not match";
inline constexpr std::string_view kChecksumMismatch = "its checksum does not match";
inline constexpr std::string_view kEndLineMismatch = "its end line does not match its begin line";
inline constexpr std::string_view kNotAsWritten = "its statements are not as a backup lays them out";

// Entries that restore does not bring back unless told to
inline constexpr std::string_view kUnlistedEntry =
    "Entry %s of the backup file '%s' is trigger %s on table %s, which this tool never removes. Nothing was "
    "restored; run again with --allow-unlisted to restore it all the same.";
inline constexpr std::string_view kMisnumberedEntry =
    "Entry %s of the backup file '%s' is numbered %s, but this tool removes trigger %s on table %s as number %s. "
    "Nothing was restored; run again with --allow-unlisted to restore it all the same.";
inline constexpr std::string_view kEntryOutOfOrder =
    "Entry %s of the backup file '%s' (number %s) does not come after number %s in the order in which this tool "
    "removes triggers. Nothing was restored; run again with --allow-unlisted to restore it all the same.";

// A command ended by the user (Ctrl+C) or the system
inline constexpr std::string_view kInterruptedRun =
    "Interrupted: %s of the listed triggers were dropped, and nothing more. The backup file '%s' holds %s entries: "
    "every trigger dropped, and beyond them any whose drop was not sent.";
inline constexpr std::string_view kInterruptedRunWithoutBackup =
    "Interrupted: %s of the listed triggers were dropped, and nothing more. There is no backup of them (--no-backup).";
inline constexpr std::string_view kInterruptedRestore =
    "Interrupted: %s triggers were restored from the backup file '%s', and nothing more. Restoring the same file "
    "again brings back the rest.";

// The command line
inline constexpr std::string_view kUsageHint = "Try 'emptytrigger-cli --help'.";

}  // namespace CliTexts
