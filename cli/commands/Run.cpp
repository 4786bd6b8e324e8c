// run: the window's removal, one trigger after another, each kept in the
// backup before its drop is sent.
#include "cli/BackupKeeper.h"
#include "cli/CommandContext.h"
#include "cli/PresentTriggers.h"
#include "cli/UtcTime.h"
#include "cli/WalkObserver.h"
#include "cli/commands/Commands.h"

#include <optional>

namespace {

// Before the first drop: a present listed trigger that would be backed up
// as a definition the server could not create again refuses the whole run.
// Only a server without multi-event triggers needs the look, one read.
void RefuseUnrecreatableBeforeDrops(CommandContext& context, const BackupKeeper& keeper,
                                    const ResolvedConnection& connection)
{
    if (!keeper.MayRefuseUnrecreatable())
        return;
    for (const PresentTrigger& trigger : ReadPresentTriggers(context.Session().Connection(), connection.server)) {
        if (!keeper.WhyNotBackedUp(trigger.definition))
            keeper.RefuseUnrecreatable(trigger.definition, context.report.entries[trigger.number - 1]);
    }
}

}  // namespace

RunOutcome PerformRun(CommandContext& context)
{
    if (context.line.atomic)
        return PerformAtomicRun(context);
    Report& report = context.report;
    report.entries = ListedEntries();
    const std::string started = UtcNow();
    RemovalSession& session = context.Session();
    const ResolvedConnection& connection = context.Attach();
    if (context.line.noBackup) {
        ReportingObserver observer(report, context.progress, context.control);
        return WalkEntries(report, [&] { return session.Removal.RemoveListedTriggers(observer); });
    }
    RunBackup backup(context, connection, started);
    RefuseUnrecreatableBeforeDrops(context, backup.Keeper(), connection);
    BackingUpObserver observer(report, context.progress, context.control, backup.Keeper());
    return WalkEntries(report, [&] { return session.Removal.RemoveListedTriggers(observer); });
}
