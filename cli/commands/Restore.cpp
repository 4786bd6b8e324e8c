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
    RefuseUnrecreatable(report, backup, target, context.line.splitMultiEvent);
    return WalkEntries(report, [&] {
        for (std::size_t i = 0; i < backup.items.size(); ++i) {
            if (context.control.StopRequested())
                return RunOutcome::Stopped;
            RestoreItem(context, backup, backup.items[i], report.entries[i], target);
        }
        return RunOutcome::Completed;
    });
}
