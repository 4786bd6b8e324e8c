// restore FILE: the triggers of a backup created again, in the file's order,
// each all or nothing.
#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/CommandContext.h"
#include "cli/Recreation.h"
#include "cli/WalkObserver.h"
#include "cli/backup/BackupFile.h"
#include "cli/backup/ListedEntries.h"
#include "cli/commands/Commands.h"
#include "db/Transaction.h"
#include "platform/FailureTexts.h"
#include "platform/FullPath.h"
#include "platform/Text.h"

namespace {

// Runs a recreation's statements: all of them or, after a failure, none.
void Recreate(RemovalSession& session, const Recreation& recreation)
{
    if (!recreation.ownTransaction) {
        for (const std::string& statement : recreation.statements)
            session.Execute(statement);
        return;
    }
    Transaction transaction(session.Connection(), false);
    for (const std::string& statement : recreation.statements)
        session.Execute(statement);
    transaction.Commit();
}

// The notes for an entry restored otherwise than it was backed up.
void NoteRestoredOtherwise(Report& report, const BackupItem& item, const Recreation& recreation,
                           const DatabaseInformation& server)
{
    const std::string serverName = server.serverGeneration.Name();
    if (!recreation.splitInto.empty()) {
        std::string names;
        for (const std::string& name : recreation.splitInto)
            names += (names.empty() ? "" : ", ") + name;
        report.notes.push_back(FormatText(CliTexts::kRestoredSplit, item.trigger, item.table, serverName, names));
    }
    if (recreation.descriptionLeftOut)
        report.notes.push_back(FormatText(CliTexts::kDescriptionNotRestored, item.trigger, item.table, serverName));
    if (!recreation.sqlSecurityLeftOut.empty())
        report.notes.push_back(FormatText(CliTexts::kSqlSecurityNotRestored, item.trigger, item.table,
                                          recreation.sqlSecurityLeftOut, serverName));
}

// Nothing is created when an entry could not be.
void RefuseUnrecreatable(Report& report, const Backup& backup, const RecreationTarget& target, bool splitAllowed)
{
    for (std::size_t i = 0; i < backup.items.size(); ++i) {
        const BackupItem& item = backup.items[i];
        const std::optional<NotRecreatable> reason =
            item.create ? WhyNotRecreatable(item.trigger, item.table, *item.create, item.comment, target, splitAllowed)
                        : std::nullopt;
        if (reason) {
            report.entries[i].action = EntryAction::Create;
            report.entries[i].result = EntryResult::Refused;
            throw EUnrecoverableTrigger(reason->splitWouldDo
                                            ? FormatText(CliTexts::kRefusedMultiEventRestore, reason->text)
                                            : FormatText(CliTexts::kRefusedNotRecreatableRestore, reason->text));
        }
    }
}

// A Windows server names its files without regard to case.
bool SameDatabaseFile(const std::string& a, const std::string& b)
{
    const bool windows = (a.size() > 1 && a[1] == ':') || a.starts_with("\\\\");
    return windows ? platform::EqualsIgnoringCase(a, b) : a == b;
}

// A backup goes back into the database it was taken from, and into one of
// its dialect, unless the user says otherwise: shop A's triggers in shop
// B's database, or a dialect-1 source in a dialect-3 database (where
// NEW.QTY * 3 / 2 computes otherwise and a double-quoted text is a name),
// are no way back. Backups before the third format name neither.
void RefuseAnotherDatabase(const CommandContext& context, const Backup& backup, const DatabaseInformation& server)
{
    const CommandLine& line = context.line;
    const std::string& path = *context.report.backup;
    if (backup.databaseFile && !server.databaseFile.empty() && !line.allowOtherDatabase &&
        !SameDatabaseFile(*backup.databaseFile, server.databaseFile))
        throw ECommandFailure(FailureKind::Refused,
                              FormatText(CliTexts::kOtherDatabase, path, *backup.databaseFile, server.databaseFile));
    if (backup.dialect && server.sqlDialect != 0 && *backup.dialect != server.sqlDialect && !line.allowOtherDialect)
        throw ECommandFailure(FailureKind::Refused,
                              FormatText(CliTexts::kOtherDialect, path, std::to_string(*backup.dialect),
                                         std::to_string(server.sqlDialect)));
}

void RestoreItem(CommandContext& context, const Backup& backup, const BackupItem& item, ReportEntry& entry,
                 const RecreationTarget& target)
{
    RemovalSession& session = context.Session();
    const bool present = !session.Removal.IsTriggerAbsent(item.table, item.trigger);
    entry.found = present;
    if (present) {
        entry.action = EntryAction::Skip;
        entry.result = EntryResult::AlreadyPresent;
    } else if (!item.create) {
        // Dropped without a backup (--allow-unrecoverable).
        entry.action = EntryAction::None;
        entry.result = EntryResult::NotRestorable;
    } else {
        entry.action = EntryAction::Create;
        const Recreation recreation = RecreationFor(*item.create, item.comment, backup.characterSet, target);
        Recreate(session, recreation);
        entry.result = EntryResult::Restored;
        NoteRestoredOtherwise(context.report, item, recreation, target.server);
    }
    context.progress.Show(entry, context.report.entries.size());
}

// Each entry in turn. With --keep-going an entry that cannot be created is
// reported and the next one tried; only a lost connection, or a stop, ends
// the walk there.
RunOutcome RestoreAll(CommandContext& context, const Backup& backup, const RecreationTarget& target)
{
    Report& report = context.report;
    std::size_t notRestored = 0;
    for (std::size_t i = 0; i < backup.items.size(); ++i) {
        if (context.control.StopRequested())
            return RunOutcome::Stopped;
        try {
            RestoreItem(context, backup, backup.items[i], report.entries[i], target);
        } catch (const Exception& failure) {
            if (!context.line.keepGoing || context.control.StopRequested() ||
                !context.Session().Connection().Connected())
                throw;
            report.entries[i].result = EntryResult::Failed;
            report.notes.push_back(
                FormatText(CliTexts::kNotRestored, backup.items[i].trigger, backup.items[i].table, failure.Message()));
            ++notRestored;
        }
    }
    if (notRestored != 0)
        throw EDatabaseError(FormatText(CliTexts::kSomeNotRestored, platform::Counted(notRestored, "trigger")));
    return RunOutcome::Completed;
}

}  // namespace

RunOutcome PerformRestore(CommandContext& context)
{
    Report& report = context.report;
    const std::string& path = context.line.restoreFile;
    report.backup = platform::FullPath(path);
    const Backup backup = ReadBackup(path);
    RefuseUnlistedEntries(backup, path, context.line.allowUnlisted);
    report.incompleteEntryIgnored = backup.incompleteEntryIgnored;
    for (const BackupItem& item : backup.items)
        report.entries.emplace_back(item.number, item.table, item.trigger);
    // The texts go back in the character set they were read in: for UTF-8,
    // an attachment without one would store every non-ASCII byte as "?".
    context.Session({"ServerCharSet=" + backup.characterSet});
    const RecreationTarget target = context.Attach().Target();
    RefuseAnotherDatabase(context, backup, target.server);
    RefuseUnrecreatable(report, backup, target, context.line.splitMultiEvent);
    return WalkEntries(report, [&] { return RestoreAll(context, backup, target); });
}
