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

std::optional<ShopOutcome> ShopOutcomeNamed(std::string_view text)
{
    // The outcomes are numbered from 0 on; the first number past them has
    // no text.
    for (int number = 0;; ++number) {
        const auto outcome = static_cast<ShopOutcome>(number);
        const std::string_view name = ShopOutcomeText(outcome);
        if (name.empty())
            return std::nullopt;
        if (name == text)
            return outcome;
    }
}

bool IsDone(ShopOutcome outcome)
{
    return outcome == ShopOutcome::Done || outcome == ShopOutcome::NothingToDo;
}

namespace {

// A connect that failed because the server was not reached leaves the shop
// unreachable; one that the server refused (a wrong login, no such
// database) failed after the database answered.
bool Reached(const Report& report)
{
    if (report.connected)
        return true;
    const ConnectCause cause = report.connectCause.value_or(ConnectCause::None);
    return cause == ConnectCause::WrongLogin || cause == ConnectCause::DatabaseNotFound;
}

ReportOutcome OutcomeOfFailure(FailureKind kind, bool reached)
{
    switch (kind) {
    case FailureKind::Refused:
        return {CommandOutcome::Refused, ShopOutcome::Refused};
    case FailureKind::BackupFailed:
        return {CommandOutcome::Failed, ShopOutcome::Refused};
    case FailureKind::NotConnected:
    case FailureKind::Stopped:
        return {CommandOutcome::Failed, reached ? ShopOutcome::Failed : ShopOutcome::Unreachable};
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
    return {CommandOutcome::Failed, Reached(report) ? ShopOutcome::Failed : ShopOutcome::Unreachable};
}

}  // namespace

ReportOutcome OutcomeOf(const Report& report)
{
    if (report.command == Command::Check)
        return OutcomeOfCheck(report);
    if (report.failureKind)
        return OutcomeOfFailure(*report.failureKind, Reached(report));
    const bool worked = report.Count(RowOf(report.command).work) != 0;
    return {CommandOutcome::Done, worked ? ShopOutcome::Done : ShopOutcome::NothingToDo};
}
