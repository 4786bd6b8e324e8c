#pragma once

#include <string_view>

// The texts that the command-line companion words itself; "%s" stands for
// what FormatText fills in. Failures of the connection and the database keep
// the window's texts (platform/FailureTexts.h) and the database's own.
namespace CliTexts {

// Triggers that cannot be backed up
inline constexpr std::string_view kNoSource =
    "Trigger %s on table %s has no stored source text, so it cannot be backed up";
inline constexpr std::string_view kExternalEngine =
    "Trigger %s on table %s runs in the external engine %s, whose code lies outside the database, so it cannot be "
    "backed up";
inline constexpr std::string_view kUnknownTriggerType =
    "Trigger %s on table %s has the type %s, which is not one of a table trigger, so it cannot be backed up";
inline constexpr std::string_view kSourceMayBeCut =
    "The source text of trigger %s on table %s reaches the connection's BlobSize (%s KB) and may have been cut, so "
    "it cannot be backed up; set BlobSize=-1 in the connection definition";
inline constexpr std::string_view kRefusedUnrecoverable =
    "%s. Nothing more was dropped; run again with --allow-unrecoverable to drop it without a backup.";

// Triggers that the server cannot create again as they are
inline constexpr std::string_view kMultiEventNotRecreatable =
    "Trigger %s on table %s fires on several events, and the server (%s) can create only triggers that fire on one";
inline constexpr std::string_view kRefusedMultiEventRun =
    "%s. Nothing was dropped; run again with --split-multi-event to drop it all the same (restore --split-multi-event "
    "then creates it as one trigger per event).";
inline constexpr std::string_view kTooLongToRecreate =
    "The CREATE TRIGGER statement of trigger %s on table %s takes %s bytes, more than the server (%s) and the client "
    "(%s) take in one statement (%s bytes), so it cannot be created again on them";
inline constexpr std::string_view kOtherDialectToRecreate =
    "Trigger %s on table %s is too long for the server's EXECUTE STATEMENT, and sent as it stands its source would "
    "be read in the connection's SQL dialect, not the database's dialect %s (the connection's: %s); set "
    "SQLDialect=%s in the connection definition";
inline constexpr std::string_view kRefusedNotRecreatableRun =
    "%s. Nothing was dropped; run again with --allow-unrecoverable to drop it all the same (its backup entry can "
    "come back through a Firebird 3 or later client and server).";
inline constexpr std::string_view kRefusedNotRecreatableRestore = "%s. Nothing was restored.";
inline constexpr std::string_view kRefusedMultiEventRestore =
    "%s. Nothing was restored; restore again with --split-multi-event to create it as one trigger per event.";

// Notes in a report: what was done otherwise than asked, and why
inline constexpr std::string_view kDescriptionNotBackedUp =
    "The description of trigger %s on table %s is not in the backup: the server (%s) has no COMMENT ON, so it could "
    "not be given back.";
inline constexpr std::string_view kDescriptionNotRestored =
    "Trigger %s on table %s was restored without its description: the server (%s) has no COMMENT ON.";
inline constexpr std::string_view kSqlSecurityNotRestored =
    "Trigger %s on table %s was restored without its SQL SECURITY %s: the server (%s) has no SQL SECURITY.";
inline constexpr std::string_view kRestoredSplit =
    "Trigger %s on table %s fired on several events, which the server (%s) cannot create: it was restored as %s, "
    "one trigger per event.";

// The backup file
inline constexpr std::string_view kBackupExists = "The backup file '%s' already exists; it is never overwritten";
inline constexpr std::string_view kCannotCreateBackup = "Cannot create the backup file '%s': %s";
inline constexpr std::string_view kCannotWriteBackup = "Cannot write the backup file '%s': %s";
inline constexpr std::string_view kCannotReadBackup = "Cannot read the backup file '%s': %s";
inline constexpr std::string_view kNotABackup = "'%s' is not a backup written by emptytrigger-cli";
inline constexpr std::string_view kBackupGoneSinceWritten =
    "The backup file '%s' is no longer there: it, or its folder, was removed, moved, replaced or unmounted after it "
    "was written";
inline constexpr std::string_view kBackupGone =
    "The backup file '%s' is no longer there: it, or its folder, was removed, moved, replaced or unmounted while the "
    "run went on. Nothing more was dropped; the entries of the triggers dropped so far went with that file";

// A backup in a folder of the system's own
inline constexpr std::string_view kBackupInSystemFolder =
    "The backup file '%s' lies under %s, a folder of the system's own, where a backup is easily lost and Windows "
    "refuses the writes of a program that does not run as administrator; run from a folder of your own, or name "
    "one with --backup.";
inline constexpr std::string_view kCheckSystemFolder =
    "the current folder lies under %s, a folder of the system's own: run from a folder of your own, or name one "
    "with --backup";

// A run that needed no backup
inline constexpr std::string_view kNothingNeededABackup =
    "Nothing needed a backup: no listed trigger was dropped, so no backup file was kept.";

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

// A backup restored into another database than its own
inline constexpr std::string_view kOtherDatabase =
    "The backup file '%s' was taken from the database %s, and this is %s. Nothing was restored; restore it into its "
    "own database, or run again with --allow-other-database to restore it into this one all the same.";
inline constexpr std::string_view kOtherDialect =
    "The backup file '%s' was taken from a database of SQL dialect %s, and this one is of dialect %s, where its "
    "triggers' arithmetic and double-quoted texts mean other things. Nothing was restored; run again with "
    "--allow-other-dialect to restore it all the same.";

// restore --keep-going
inline constexpr std::string_view kNotRestored = "Trigger %s on table %s was not restored: %s";
inline constexpr std::string_view kSomeNotRestored =
    "%s of the backup could not be restored; the others were. The notes say why.";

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

// run --atomic
inline constexpr std::string_view kAtomicDropRefused =
    "The drop of trigger %s was refused, so the whole run was rolled back: no trigger was dropped";
inline constexpr std::string_view kAtomicRolledBack =
    "The run failed before its commit, so the whole run was rolled back: no trigger was dropped";
inline constexpr std::string_view kAtomicCommitRefused =
    "The commit was refused, so the whole run was rolled back: no trigger was dropped";
inline constexpr std::string_view kAtomicCommitUnknown =
    "The connection failed during the commit, so whether the drops took effect is not known: plan shows which "
    "listed triggers are still present";
inline constexpr std::string_view kAtomicBackupStillPresent =
    "The backup file '%s' holds triggers that are all still present; restore skips those.";
inline constexpr std::string_view kAtomicBackupHoldsAll =
    "The backup file '%s' holds every trigger the run was to drop; restore brings back those that are gone and skips "
    "the others.";
inline constexpr std::string_view kAtomicGoneMeanwhile =
    "%s of those this run was to drop are gone all the same: another attachment dropped them meanwhile. plan shows "
    "which listed triggers are left.";
inline constexpr std::string_view kAtomicStillPresent =
    "The drops were committed, but the catalog still shows these triggers: %s";

// A run stopped from outside
inline constexpr std::string_view kStatementTimedOut =
    "The database did not answer within %s, so the statement was cancelled";
inline constexpr std::string_view kConnectTimedOut =
    "The connection was not made within %s, so the command gave up on it: this client library does not "
    "end a connect that takes longer than the connection's Connection Timeout itself (Firebird 3 and later "
    "clients do)";
inline constexpr std::string_view kInterruptedCannotCancel =
    "Interrupted, and the statement that was running could not be cancelled (the server did not answer the cancel, "
    "or this client library cannot cancel: Firebird 2.5 and later can). The program ends here. Every drop "
    "committed so far is in the backup file when there is one; a run with --atomic commits nothing unless its "
    "commit was under way.";
inline constexpr std::string_view kCannotCancel =
    "The database did not answer within %s, and the statement could not be cancelled (the server did not "
    "answer the cancel either, or this client library cannot cancel: Firebird 2.5 and later can). The program ends "
    "here. Every drop committed so far is in the backup file when there is one; a run with --atomic commits "
    "nothing unless its commit was under way.";

// check: each failing finding in a technician's words, the database's own
// text after it where there is one
inline constexpr std::string_view kCheckFileNotFound = "file not found: %s (%s)";
inline constexpr std::string_view kCheckTargetsAsRead = "%s (the fleet's targets file, as it was read at the start)";
inline constexpr std::string_view kCheckNoSection = "no section [%s] in %s";
inline constexpr std::string_view kCheckClientNotFound =
    "the client library %s was not found beside the program nor where the system looks for libraries";
// A failed connect, by what the client's codes say (ConnectCauseOf).
inline constexpr std::string_view kCheckWrongPassword = "wrong user name or password: %s";
inline constexpr std::string_view kCheckClientTooOldForPassword =
    "the password has letters beyond ASCII, which this client (%s) hands over in the system's code page only; a "
    "Firebird 2.5 or later client hands them over in UTF-8: %s";
inline constexpr std::string_view kCheckNothingListens =
    "nothing takes the connection at %s: no server runs there, or a firewall refuses the connection: %s";
inline constexpr std::string_view kCheckNothingListensOrWireCrypt =
    "nothing takes the connection at %s: no server runs there, or a firewall refuses the connection; or the server "
    "is older than Firebird 3 and this client (%s) requires an encrypted connection, which such a server cannot "
    "give (WireCrypt = Required in the client's firebird.conf; Enabled lets it in): %s";
inline constexpr std::string_view kCheckNothingAnswered =
    "nothing answered at %s within the connect timeout (%s): the server, or another program at that address, took "
    "the connection and did not answer, or a firewall swallows it: %s";
inline constexpr std::string_view kCheckServerSilent = "the server did not answer within the connect timeout (%s): %s";
// What a server from Firebird 3 on asks of a client before Firebird 3.
inline constexpr std::string_view kCheckOldClientNeeds =
    "a server from Firebird 3 on takes a client before Firebird 3 only where its firebird.conf lets in the legacy "
    "login (AuthServer naming Legacy_Auth, the user made by Legacy_UserManager) and does not require an encrypted "
    "connection (WireCrypt = Enabled); or take a Firebird 3 or later client";
inline constexpr std::string_view kCheckRejectedAtOnce =
    "the server took the connection and refused this client (%s) at once: %s: %s";
inline constexpr std::string_view kCheckRejectedOrSilent =
    "the server took the connection, and then either did not answer within the connect timeout (%s: a server that "
    "hangs, or another program at that port), or refused this client (%s), which gives the same answer for both. "
    "If the server runs and answers other clients: %s: %s";
inline constexpr std::string_view kCheckRejectedNewClient =
    "the server took the connection and refused it at once: the program listening at that port may be no Firebird "
    "server: %s";
inline constexpr std::string_view kCheckHostNotFound =
    "the host name in %s could not be looked up: check its spelling, or write the server's IP address instead: %s";
inline constexpr std::string_view kCheckHostOrServiceNotFound =
    "the host name or the service name \"%s\" in %s could not be looked up: check the host's spelling (or write "
    "its IP address), and write the server's port number instead of the service name, or add the line \"%s "
    "3050/tcp\" (with the server's port, if it is not 3050) to %s: %s";
// The services file: a client that takes what follows the "/" in
// "host/3050:path" for a service name (InterBase's does, even for a number).
inline constexpr std::string_view kCheckPortTakenForService =
    "this client (%s) takes \"%s\" after the \"/\" for the name of a service, not for a port number, and the "
    "services file %s names no such service: %s: %s";
inline constexpr std::string_view kCheckAddServiceLine = "add the line \"%s %s/tcp\" to that file and %s";
inline constexpr std::string_view kCheckDefaultPortWithoutService =
    "add the line \"gds_db 3050/tcp\" to that file if it is not there, and %s";
inline constexpr std::string_view kCheckWriteDatabase = "write the Database as \"%s\"";
inline constexpr std::string_view kCheckWriteServerPort = "set Server Port=%s in the connection definition";
inline constexpr std::string_view kCheckServiceUnknown =
    "the services file %s names no service \"%s\", which stands for the server's port: add the line \"%s "
    "3050/tcp\" to that file (with the server's port, if it is not 3050), or give the port's number instead (a "
    "Firebird client takes one): %s";
inline constexpr std::string_view kCheckDefaultServiceUnknown =
    "the services file %s names no service \"gds_db\", which this client takes for the server's port when none "
    "is given: add the line \"gds_db 3050/tcp\" to that file: %s";
inline constexpr std::string_view kCheckLocalProtocolUnavailable =
    "this client library cannot open a database without a server, and %s names none: write the server in the "
    "Database (host:path), or use a client library with the embedded engine: %s";
inline constexpr std::string_view kCheckWireEncryption =
    "the client and the server disagree on encrypting the connection: set WireCrypt = Enabled in the firebird.conf "
    "of the one that requires or refuses it (the server's, or the one beside the client library): %s";
inline constexpr std::string_view kCheckDatabaseNotFound =
    "the database file was not found or cannot be opened: %s: %s";

// The command line gave up on a connect that the client did not end.
inline constexpr std::string_view kCheckConnectGivenUp =
    "no answer to the connect within %s (the Connection Timeout and 5 seconds), so the command line gave up on it: "
    "the server, or another program at that address, took the connection and does not answer, and this client "
    "library does not end such a connect itself (a Firebird 3 or later client does)";

// A client that does not keep the connect timeout itself: every one before
// Firebird 3 waits for each of the attach's two steps up to the timeout
// (seen with InterBase 7.1, Firebird 1.5, 2.1 and 2.5 against a server that
// takes the connection and never answers).
inline constexpr std::string_view kCheckConnectWaitsTwice =
    "this client (%s) does not end a connect that gets no answer at the Connection Timeout (%s) itself: the window "
    "may wait up to %s with it (twice the timeout and 2 seconds); the command line gives up after %s. A Firebird 3 "
    "or later client keeps the timeout";

// What a run meets on the database.
inline constexpr std::string_view kCheckReadOnly =
    "the database is read-only, so the server refuses every drop: make it read-write first (gfix -mode read_write, "
    "as SYSDBA or its owner)";
inline constexpr std::string_view kCheckMayDrop = "%s may drop the triggers of the %s that hold listed triggers";
inline constexpr std::string_view kCheckNothingToDrop = "no listed trigger is present, so nothing is dropped";
inline constexpr std::string_view kCheckMayNotDrop =
    "%s may not drop the triggers of %s: only %s may. Log in as one of them%s";
inline constexpr std::string_view kCheckRightsUnknown = "not known, the server did not answer the question: %s";
inline constexpr std::string_view kCheckTextsNotReadable =
    "the connection's character set %s (ServerCharSet) cannot hold a character of the source or description of %s, "
    "so a run cannot read it to back it up: set ServerCharSet to the character set the triggers were written in, or "
    "leave it empty (the texts then come in UTF-8): %s";
inline constexpr std::string_view kCheckNotBackedUp =
    "%s: a run stops before it drops it (exit code 3); run with --allow-unrecoverable to drop it without a backup";
inline constexpr std::string_view kCheckMultiEventRun =
    "%s: a run refuses it before its first drop (exit code 3); run with --split-multi-event to drop it all the same "
    "(restore --split-multi-event then creates it as one trigger per event)";
inline constexpr std::string_view kCheckNotRecreatableRun =
    "%s: a run refuses it before its first drop (exit code 3); run with --allow-unrecoverable to drop it all the "
    "same (its backup entry can come back through a Firebird 3 or later client and server)";
inline constexpr std::string_view kCheckNoCharacterSet =
    "listed triggers hold text beyond ASCII, the database has no character set and the definition no "
    "ServerCharSet: a trigger restored from a backup would get that text in UTF-8; set ServerCharSet to the code page "
    "the shop's triggers were written in (such as "
    "WIN1252) before a run";
inline constexpr std::string_view kCheckNoMonitoring =
    "not known: the server has no monitoring tables (Firebird 2.1 and later have them)";
inline constexpr std::string_view kCheckOtherAttachments =
    "%s (%s); open transactions of a running point-of-sale program can make drops wait";
inline constexpr std::string_view kCheckNoBackupHere = "no backup can be written in the current folder: %s";
inline constexpr std::string_view kCheckNoRoom =
    "the backup of the listed triggers present takes about %s, and the file system of the current folder has %s "
    "left to write: free room there, or run from a folder with room (or name a file there with --backup)";
inline constexpr std::string_view kCheckBackupFits =
    "a backup can be written in the current folder (it takes about %s, %s are free)";

// The password named by --password-file
inline constexpr std::string_view kPasswordFileUnreadable = "Cannot read the password file '%s': %s.";
inline constexpr std::string_view kPasswordFileEmpty = "The password file '%s' holds no password on its first line.";

// The fleet's targets file
inline constexpr std::string_view kTargetsMissing = "The targets file '%s' was not found";
inline constexpr std::string_view kTargetsUnreadable = "The targets file '%s' cannot be read: %s";
inline constexpr std::string_view kTargetsWithoutShops =
    "The targets file '%s' holds no section: write one section per shop, as [Tavlin] in dbxconnections.ini";
inline constexpr std::string_view kTargetsDuplicateShop =
    "The shop [%s] occurs twice in the targets file '%s' (names are compared without regard to case)";
inline constexpr std::string_view kTargetsShopNamesMeet =
    "The shop [%s] in the targets file '%s' would share its backup file name with another shop: names that "
    "differ only in case or in characters other than letters, digits, '-' and '_' cannot be told apart";
inline constexpr std::string_view kTargetsPasswordVariablesMeet =
    "The shop [%s] in the targets file '%s' would share the password variable %s with the shop [%s]: names that "
    "differ only in case or in characters other than letters and digits cannot be told apart there";
inline constexpr std::string_view kTargetsShopWithoutDatabase =
    "The shop [%s] in the targets file '%s' has no Database";
inline constexpr std::string_view kTargetsNoSuchShop = "--only names [%s], which the targets file '%s' does not hold";
inline constexpr std::string_view kBackupFolderUnwritable = "Cannot write backups into the folder '%s': %s";
inline constexpr std::string_view kReportUnwritable = "Cannot write the fleet report '%s': %s";
inline constexpr std::string_view kResumeUnreadable = "Cannot read the fleet report '%s' to resume from: %s";
inline constexpr std::string_view kFleetRestoreNeedsFrom =
    "fleet restore needs --from FILE: the report of the fleet runs whose backups it restores";
inline constexpr std::string_view kFromUnreadable = "Cannot read the fleet report '%s' to restore from: %s";
inline constexpr std::string_view kBackupNeverMade =
    "The backup file '%s', named when an earlier run of the shop started, was never made: that run dropped nothing.";
inline constexpr std::string_view kShopTimedOut = "The shop did not finish within %s, so its statement was cancelled";
inline constexpr std::string_view kShopStuck =
    "The shop did not finish within %s, and its statement could not be cancelled (the server did not "
    "answer the cancel either, or this client library cannot cancel); it was left running";
inline constexpr std::string_view kShopChangeNotKnown =
    "A change was under way then, so whether it took effect is not known: plan shows which listed triggers are "
    "present.";
inline constexpr std::string_view kShopBackupHolds =
    "The backup file '%s' holds every trigger that the shop's run dropped or was dropping.";

// The command line
inline constexpr std::string_view kUsageHint = "Try 'emptytrigger-cli --help'.";
// After a failure to connect, which check puts in a technician's words.
inline constexpr std::string_view kCheckHint = "Run 'emptytrigger-cli check' to see why.";

}  // namespace CliTexts
