// plan: what a run would drop, in list order, with what the catalog says of
// each present trigger, without changing anything. One statement reads
// every listed pair, so that a plan costs a few round trips however slow
// the line.
#include "cli/CommandContext.h"
#include "cli/PresentTriggers.h"
#include "cli/WalkObserver.h"
#include "cli/commands/Commands.h"

RunOutcome PerformPlan(CommandContext& context)
{
    Report& report = context.report;
    report.entries = ListedEntries();
    const ResolvedConnection& connection = context.Attach();
    if (context.control.StopRequested())
        return RunOutcome::Stopped;
    const std::vector<PresentTrigger> present = WalkEntries(report, [&] {
        return ReadPresentTriggers(context.Session().Connection(), connection.server, TriggerTexts::Left);
    });
    MarkPresent(report, present, EntryResult::WouldDrop);
    for (const PresentTrigger& trigger : present) {
        const TriggerDefinition& definition = trigger.definition;
        report.entries[trigger.number - 1].facts =
            TriggerFacts{!definition.inactive, PhaseAndEvents(definition.type).value_or(""), definition.position};
    }
    return RunOutcome::Completed;
}
