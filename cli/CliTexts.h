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
inline constexpr std::string_view kDamagedEntry =
    "Entry %s of the backup file '%s' is damaged, and entries follow it; nothing was restored";

// The command line
inline constexpr std::string_view kUsageHint = "Try 'emptytrigger-cli --help'.";

}  // namespace CliTexts
