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
#include "platform/Text.h"

#include <optional>
#include <set>

namespace {

// What the run sends, and how far it got.
struct AtomicDrops {
    std::vector<PresentTrigger> present;
    std::vector<std::string> statements;
    std::size_t sent = 0;
    bool committing = false;
};

// Marks the report as the read found the listed triggers, all of them
// before anything else, so that a refusal leaves the table plan would show,
// the refused trigger named; then writes each present one to the backup
// (when there is one).
void MarkAndBackUp(Report& report, AtomicDrops& drops, BackupKeeper* keeper)
{
    MarkPresent(report, drops.present, EntryResult::NotAttempted);
    if (!keeper)
        return;
    for (const PresentTrigger& trigger : drops.present)
        keeper->BackUpBeforeDrop(trigger.number, trigger.definition, report.entries[trigger.number - 1]);
}

// The backup must still be the file its name gives when a change it covers
// is sent: before the drops, and again before the commit, which a file
// gone meanwhile turns into a rollback.
void CheckBackup(std::optional<RunBackup>& backup)
{
    if (backup)
        backup->Writer().CheckInPlace();
}

// The names of the triggers the run drops, in the order of the drops.
std::vector<std::string> TriggerNames(const AtomicDrops& drops)
{
    std::vector<std::string> names;
    for (const PresentTrigger& trigger : drops.present)
        names.push_back(trigger.definition.name);
    return names;
}

void SendDrops(RemovalSession& session, AtomicDrops& drops, const ResolvedConnection& connection)
{
    if (!drops.present.empty())
        drops.statements = DropStatements(TriggerNames(drops), connection.server, connection.DropDialect());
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
        return drops.present[drops.sent].definition.name;
    try {
        return TriggerBeingDropped(connection, server);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// What a failed run knows once it has ended its transaction.
struct AfterFailure {
    // False where the connection was lost during the commit, whose fate is
    // then the server's.
    bool rolledBack = true;
    // The trigger whose drop the server refused.
    std::optional<std::string> refused;
    // Triggers this run found and that are gone all the same: another
    // attachment dropped them meanwhile (the drop of the run that lost the
    // race is refused for just that).
    std::set<std::string> goneMeanwhile;
};

// The listed triggers of the run that the catalog no longer shows, read
// after the rollback; none where the catalog cannot be read.
std::set<std::string> GoneMeanwhile(TSQLConnection& connection, const AtomicDrops& drops,
                                    const DatabaseInformation& server)
{
    const std::vector<std::string> names = TriggerNames(drops);
    std::set<std::string> gone(names.begin(), names.end());
    if (gone.empty() || !connection.Connected())
        return {};
    try {
        for (const PresentTrigger& trigger : ReadPresentTriggers(connection, server, TriggerTexts::Left))
            gone.erase(trigger.definition.name);
    } catch (const Exception&) {
        return {};
    }
    return gone;
}

EntryResult ResultAfter(const AfterFailure& after, const std::string& trigger)
{
    if (!after.rolledBack)
        return EntryResult::Unknown;
    if (after.goneMeanwhile.contains(trigger))
        return EntryResult::DroppedElsewhere;
    return after.refused == trigger ? EntryResult::Failed : EntryResult::RolledBack;
}

// The backup's line: where every trigger it holds is still there, restore
// skips them all; otherwise it brings back what is gone.
std::string BackupLine(const Report& report, const AfterFailure& after)
{
    if (after.rolledBack && after.goneMeanwhile.empty())
        return FormatText(CliTexts::kAtomicBackupStillPresent, *report.backup);
    return FormatText(CliTexts::kAtomicBackupHoldsAll, *report.backup);
}

// Says what came of a failed run. A refused commit is rolled back like any
// failure; one that ended with the connection leaves its outcome to the
// server, which may have committed before the answer was lost. A backup
// that could not be written, or is gone, is the failure itself: it is no
// account of what is still present.
[[noreturn]] void TellFailure(Report& report, const AtomicDrops& drops, const AfterFailure& after,
                              const Exception& failure)
{
    const bool backupFailed = dynamic_cast<const EBackupError*>(&failure) != nullptr;
    for (const PresentTrigger& trigger : drops.present)
        report.entries[trigger.number - 1].result = ResultAfter(after, trigger.definition.name);
    std::string text = !after.rolledBack  ? std::string(CliTexts::kAtomicCommitUnknown)
                       : drops.committing ? std::string(CliTexts::kAtomicCommitRefused)
                       : after.refused    ? FormatText(CliTexts::kAtomicDropRefused, *after.refused)
                                          : std::string(CliTexts::kAtomicRolledBack);
    text += "\n" + failure.Message();
    if (!after.goneMeanwhile.empty())
        text +=
            "\n" + FormatText(CliTexts::kAtomicGoneMeanwhile, platform::Counted(after.goneMeanwhile.size(), "trigger"));
    if (report.backup && !drops.present.empty() && !backupFailed)
        text += "\n" + BackupLine(report, after);
    if (!after.rolledBack)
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
            progress.ShowPhase("backing up " + platform::Counted(drops.present.size(), "trigger"));
        MarkAndBackUp(report, drops, backup ? &backup->Keeper() : nullptr);
        // The whole backup is on the disk before the first change is sent.
        if (context.control.StopRequested())
            return RunOutcome::Stopped;
        CheckBackup(backup);
        progress.ShowPhase("dropping " + platform::Counted(drops.present.size(), "trigger"));
        SendDrops(session, drops, connection);
        CheckBackup(backup);
        drops.committing = true;
        progress.ShowPhase("committing");
        transaction.Commit();
    } catch (const EUnrecoverableTrigger&) {
        throw;
    } catch (const ECommitOutcomeUnknown& failure) {
        TellFailure(report, drops, AfterFailure{false, std::nullopt, {}}, failure);
    } catch (const Exception& failure) {
        AfterFailure after;
        after.refused = RefusedDrop(sql, drops, connection.server);
        transaction.RollBack();
        after.goneMeanwhile = GoneMeanwhile(sql, drops, connection.server);
        TellFailure(report, drops, after, failure);
    }
    progress.ShowPhase("checking that they are gone");
    CheckGone(sql, report, drops, connection.server);
    return RunOutcome::Completed;
}
