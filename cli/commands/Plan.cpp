// plan: what a run would drop, in list order, without changing anything.
#include "cli/CommandContext.h"
#include "cli/WalkObserver.h"
#include "cli/commands/Commands.h"

RunOutcome PerformPlan(CommandContext& context)
{
    context.report.entries = ListedEntries();
    RemovalSession& session = context.Session();
    context.Attach();
    ReportingObserver observer(context.report, context.progress, context.control, false);
    return WalkEntries(context.report, [&] { return session.Removal.ProbeListedTriggers(observer); });
}
