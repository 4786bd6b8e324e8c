// run --atomic: one read, the whole backup, then every drop in one
// transaction, committed once. Any failure rolls all of it back.
#include "cli/BackupKeeper.h"
#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/CommandContext.h"
#include "cli/DropBlock.h"
#include "cli/PresentTriggers.h"
#include "cli/UtcTime.h"
#include "cli/WalkObserver.h"
#include "cli/backup/BackupFile.h"
#include "cli/commands/Commands.h"
#include "db/Transaction.h"
#include "platform/FailureTexts.h"

#include <optional>

namespace {

// What the run sends, and how far it got.
struct AtomicDrops {
    std::vector<PresentTrigger> present;
    std::vector<std::string> triggers;
    std::vector<std::string> statements;
    std::size_t sent = 0;
    bool committing = false;
};

// Marks the report as the read found the listed triggers, all of them
// before anything else, so that a refusal leaves the table plan would show,
// the refused trigger named; then keeps each present one in the backup
// (when there is one).
void MarkAndKeep(Report& report, AtomicDrops& drops, BackupKeeper* keeper)
{
    for (ReportEntry& entry : report.entries) {
        entry.found = false;
        entry.action = EntryAction::None;
        entry.result = EntryResult::Absent;
    }
    for (const PresentTrigger& trigger : drops.present) {
        ReportEntry& entry = report.entries[trigger.number - 1];
        entry.found = true;
        entry.action = EntryAction::Drop;
        entry.result = EntryResult::NotAttempted;
        drops.triggers.push_back(trigger.definition.name);
    }
    if (!keeper)
        return;
    for (const PresentTrigger& trigger : drops.present)
        keeper->Keep(trigger.number, trigger.definition, report.entries[trigger.number - 1]);
}

// The backup must still be the file its name gives when a change it covers
// is sent: before the drops, and again before the commit, which a file
// gone meanwhile turns into a rollback.
void CheckBackup(std::optional<RunBackup>& backup)
{
    if (backup)
        backup->Writer().CheckInPlace();
}

std::string Triggers(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " trigger" : " triggers");
}

void SendDrops(RemovalSession& session, AtomicDrops& drops, const ResolvedConnection& connection)
{
    if (!drops.triggers.empty())
        drops.statements = DropStatements(drops.triggers, connection.server, connection.DropDialect());
    for (const std::string& statement : drops.statements) {
        session.Execute(statement);
        ++drops.sent;
    }
}

// Which drop the server refused: the block noted it in the session's
// context, which the failed statement leaves readable until the rollback.
// Nothing is asked of a connection that is gone.
std::optional<std::string> RefusedDrop(TSQLConnection& connection, const AtomicDrops& drops,
                                       const DatabaseInformation& server)
{
    if (drops.sent >= drops.statements.size() || !connection.Connected())
        return std::nullopt;
    if (!server.can.executeBlock)
        return drops.triggers[drops.sent];
    try {
        return TriggerBeingDropped(connection, server);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// Rolls the run back after `failure` and says what came of it. A refused
// commit is rolled back like any failure; one that ended with the
// connection leaves its outcome to the server, which may have committed
// before the answer was lost.
//
// A backup that could not be written, or is gone, is the failure itself:
// it is no account of what is still present.
[[noreturn]] void TellFailure(Report& report, const AtomicDrops& drops, const std::optional<std::string>& refused,
                              bool rolledBack, const Exception& failure)
{
    const bool backupFailed = dynamic_cast<const EBackupError*>(&failure) != nullptr;
    for (const PresentTrigger& trigger : drops.present) {
        ReportEntry& entry = report.entries[trigger.number - 1];
        entry.result = !rolledBack                          ? EntryResult::Unknown
                       : refused == trigger.definition.name ? EntryResult::Failed
                                                            : EntryResult::RolledBack;
    }
    std::string text = !rolledBack        ? std::string(CliTexts::kAtomicCommitUnknown)
                       : drops.committing ? std::string(CliTexts::kAtomicCommitRefused)
                       : refused          ? FormatText(CliTexts::kAtomicDropRefused, *refused)
                                          : std::string(CliTexts::kAtomicRolledBack);
    text += "\n" + failure.Message();
    if (report.backup && !drops.present.empty() && !backupFailed)
        text += "\n" + (rolledBack ? FormatText(CliTexts::kAtomicBackupStillPresent, *report.backup)
                                   : FormatText(CliTexts::kAtomicBackupHoldsAll, *report.backup));
    if (!rolledBack)
        throw ECommandFailure(FailureKind::OutcomeUnknown, text);
    if (backupFailed)
        throw EBackupError(text);
    throw EDatabaseError(text);
}

// What the report says was dropped is what the catalog shows gone.
void CheckGone(TSQLConnection& connection, Report& report, const AtomicDrops& drops, const DatabaseInformation& server)
{
    for (const PresentTrigger& trigger : drops.present)
        report.entries[trigger.number - 1].result = EntryResult::Dropped;
    std::string stillThere;
    for (const PresentTrigger& trigger : ReadPresentTriggers(connection, server)) {
        stillThere += (stillThere.empty() ? "" : ", ") + trigger.definition.name;
        report.entries[trigger.number - 1].result = EntryResult::Failed;
    }
    if (!stillThere.empty())
        throw EDatabaseError(FormatText(CliTexts::kAtomicStillPresent, stillThere));
}

}  // namespace

RunOutcome PerformAtomicRun(CommandContext& context)
{
    Report& report = context.report;
    report.entries = ListedEntries();
    const std::string started = UtcNow();
    RemovalSession& session = context.Session();
    const ResolvedConnection& connection = context.Attach();
    std::optional<RunBackup> backup;
    if (!context.line.noBackup)
        backup.emplace(context, connection, started);
    TSQLConnection& sql = session.Connection();
    AtomicDrops drops;
    Transaction transaction(sql, false);
    Progress& progress = context.progress;
    try {
        progress.ShowPhase("reading the listed triggers");
        drops.present = ReadPresentTriggers(sql, connection.server);
        if (backup)
            progress.ShowPhase("backing up " + Triggers(drops.present.size()));
        MarkAndKeep(report, drops, backup ? &backup->Keeper() : nullptr);
        // The whole backup is on the disk before the first change is sent.
        if (context.control.StopRequested())
            return RunOutcome::Stopped;
        CheckBackup(backup);
        progress.ShowPhase("dropping " + Triggers(drops.present.size()));
        SendDrops(session, drops, connection);
        CheckBackup(backup);
        drops.committing = true;
        progress.ShowPhase("committing");
        transaction.Commit();
    } catch (const EUnrecoverableTrigger&) {
        throw;
    } catch (const ECommitOutcomeUnknown& failure) {
        TellFailure(report, drops, std::nullopt, false, failure);
    } catch (const Exception& failure) {
        const std::optional<std::string> refused = RefusedDrop(sql, drops, connection.server);
        transaction.RollBack();
        TellFailure(report, drops, refused, true, failure);
    }
    progress.ShowPhase("checking that they are gone");
    CheckGone(sql, report, drops, connection.server);
    return RunOutcome::Completed;
}
