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
    for (ReportEntry& entry : report.entries) {
        entry.found = false;
        entry.action = EntryAction::None;
        entry.result = EntryResult::Absent;
    }
    for (const PresentTrigger& trigger : present) {
        ReportEntry& entry = report.entries[trigger.number - 1];
        const TriggerDefinition& definition = trigger.definition;
        entry.found = true;
        entry.action = EntryAction::Drop;
        entry.result = EntryResult::WouldDrop;
        entry.facts =
            TriggerFacts{!definition.inactive, PhaseAndEvents(definition.type).value_or(""), definition.position};
    }
    return RunOutcome::Completed;
}
