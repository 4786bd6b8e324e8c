#pragma once

#include "cli/CommandControl.h"
#include "cli/CommandLine.h"
#include "cli/fleet/ShopResult.h"
#include "platform/DurableFile.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using FleetClock = std::chrono::steady_clock;

// One shop while it runs: shared by its thread and the fleet, which may give
// up on it (a statement that cannot be cancelled) and go on without it.
struct ShopRun {
    std::string shop;
    CommandLine line;
    CommandControl control;
    FleetClock::time_point started = FleetClock::now();
};

// What the fleet's threads share. Held by every shop's thread as well, so
// that a thread the fleet gave up on finds it still there when it returns.
class FleetState {
public:
    FleetState(std::size_t shops, std::optional<platform::DurableFile> report);

    // Blocks until fewer than `parallel` shops run, or until an interrupt.
    bool WaitForSlot(int parallel);
    void Started(const std::shared_ptr<ShopRun>& run);
    // A shop's result, once: the report line is on the disk before the shop
    // counts as finished.
    void Finished(const std::shared_ptr<ShopRun>& run, const ShopResult& result);
    // Gives up on a shop whose statement cannot be cancelled: it is reported
    // as failed now, and its thread left to return whenever it does.
    void GiveUp(const std::shared_ptr<ShopRun>& run, const ShopResult& result);
    // Every shop that runs is asked to stop, its statement cancelled.
    void StopAll();
    // Waits up to `wait` for a change; true when no shop runs any more.
    bool AllFinished(std::chrono::milliseconds wait);
    // "[12/50 shops] 2 failed; slowest: SHOP7, 41 s"
    std::string ProgressLine();

    std::vector<ShopResult> Results();
    std::size_t Abandoned();
    std::optional<std::string> ReportFailure();

private:
    void Record(const ShopResult& result);

    std::mutex mutex_;
    std::condition_variable changed_;
    const std::size_t total_;
    std::optional<platform::DurableFile> report_;
    std::optional<std::string> reportFailure_;
    std::vector<std::shared_ptr<ShopRun>> running_;
    std::vector<ShopResult> results_;
    std::size_t failures_ = 0;
    std::size_t abandoned_ = 0;
};
