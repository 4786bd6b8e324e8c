#include "cli/fleet/FleetState.h"

#include "platform/Interrupt.h"

#include <algorithm>
#include <system_error>

FleetState::FleetState(std::size_t shops, std::optional<platform::DurableFile> report)
    : total_(shops), report_(std::move(report))
{
}

FleetState::Slot FleetState::WaitForSlot(int parallel, std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    const bool free = changed_.wait_for(
        lock, wait, [&] { return static_cast<int>(running_.size()) < parallel || platform::InterruptRequested(); });
    if (platform::InterruptRequested())
        return Slot::Interrupted;
    return free ? Slot::Free : Slot::Busy;
}

bool FleetState::Started(const std::shared_ptr<ShopRun>& run, const std::optional<std::string>& startedLine)
{
    const std::lock_guard lock(mutex_);
    if (startedLine && !Append(*startedLine))
        return false;
    running_.push_back(run);
    return true;
}

void FleetState::Finished(const std::shared_ptr<ShopRun>& run, const ShopResult& result)
{
    End(run, result, false);
}

void FleetState::GiveUp(const std::shared_ptr<ShopRun>& run, const ShopResult& result)
{
    End(run, result, true);
}

void FleetState::StopAll()
{
    const std::lock_guard lock(mutex_);
    for (const std::shared_ptr<ShopRun>& run : running_) {
        run->control.RequestStop(CommandControl::StopCause::Interrupted);
        run->control.CancelStatement();
    }
}

bool FleetState::AllFinished(std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [this] { return running_.empty(); });
    return running_.empty();
}

std::string FleetState::ProgressLine()
{
    const std::lock_guard lock(mutex_);
    const auto failures = std::count_if(results_.begin(), results_.end(),
                                        [](const ShopResult& result) { return !IsDone(result.outcome); });
    std::string line = "[" + std::to_string(results_.size()) + "/" + std::to_string(total_) + " shops] " +
                       std::to_string(running_.size()) + " running, " + std::to_string(failures) + " failed";
    const auto slowest = std::min_element(running_.begin(), running_.end(),
                                          [](const auto& a, const auto& b) { return a->started < b->started; });
    if (slowest != running_.end())
        line += "; slowest: " + (*slowest)->shop.name + ", " +
                std::to_string(
                    std::chrono::duration_cast<std::chrono::seconds>(FleetClock::now() - (*slowest)->started).count()) +
                " s";
    return line;
}

std::vector<ShopResult> FleetState::Results()
{
    const std::lock_guard lock(mutex_);
    return results_;
}

std::size_t FleetState::Abandoned()
{
    const std::lock_guard lock(mutex_);
    return abandoned_;
}

std::optional<std::string> FleetState::ReportFailure()
{
    const std::lock_guard lock(mutex_);
    return reportFailure_;
}

bool FleetState::Append(const std::string& line)
{
    if (!report_)
        return true;
    if (reportFailure_)
        return false;
    try {
        report_->Append(line);
        return true;
    } catch (const std::system_error& failure) {
        reportFailure_ = failure.code().message();
        return false;
    }
}

void FleetState::End(const std::shared_ptr<ShopRun>& run, const ShopResult& result, bool givenUp)
{
    const std::lock_guard lock(mutex_);
    const auto found = std::find(running_.begin(), running_.end(), run);
    if (found == running_.end())
        return;  // given up on already
    running_.erase(found);
    if (givenUp)
        ++abandoned_;
    results_.push_back(result);
    Append(ShopJsonLine(result));
    changed_.notify_all();
}
