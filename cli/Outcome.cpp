#include "cli/Outcome.h"

#include "cli/CommandTable.h"
#include "cli/Report.h"

std::string_view ShopOutcomeText(ShopOutcome outcome)
{
    switch (outcome) {
    case ShopOutcome::Done:
        return "done";
    case ShopOutcome::NothingToDo:
        return "nothing to do";
    case ShopOutcome::Failed:
        return "failed";
    case ShopOutcome::Unreachable:
        return "unreachable";
    case ShopOutcome::Refused:
        return "refused";
    case ShopOutcome::NotKnown:
        return "not known";
    case ShopOutcome::Interrupted:
        return "interrupted";
    }
    return "";
}

namespace {

ReportOutcome OutcomeOfFailure(FailureKind kind, bool connected)
{
    switch (kind) {
    case FailureKind::Refused:
        return {CommandOutcome::Refused, ShopOutcome::Refused};
    case FailureKind::BackupFailed:
        return {CommandOutcome::Failed, ShopOutcome::Refused};
    case FailureKind::NotConnected:
        return {CommandOutcome::Failed, ShopOutcome::Unreachable};
    case FailureKind::Stopped:
        return {CommandOutcome::Failed, connected ? ShopOutcome::Failed : ShopOutcome::Unreachable};
    case FailureKind::Interrupted:
        return {CommandOutcome::Failed, ShopOutcome::Interrupted};
    case FailureKind::OutcomeUnknown:
        return {CommandOutcome::Failed, ShopOutcome::NotKnown};
    case FailureKind::Failed:
        break;
    }
    return {CommandOutcome::Failed, ShopOutcome::Failed};
}

// check changes nothing: where a run can go ahead, it is done.
ReportOutcome OutcomeOfCheck(const Report& report)
{
    if (!report.AnyFindingFails())
        return {CommandOutcome::Done, ShopOutcome::Done};
    return {CommandOutcome::Failed, report.connected ? ShopOutcome::Failed : ShopOutcome::Unreachable};
}

}  // namespace

ReportOutcome OutcomeOf(const Report& report)
{
    if (report.command == Command::Check)
        return OutcomeOfCheck(report);
    if (report.failureKind)
        return OutcomeOfFailure(*report.failureKind, report.connected);
    const bool worked = report.Count(RowOf(report.command).work) != 0;
    return {CommandOutcome::Done, worked ? ShopOutcome::Done : ShopOutcome::NothingToDo};
}
