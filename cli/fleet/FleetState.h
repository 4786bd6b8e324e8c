#pragma once

#include "cli/CommandControl.h"
#include "cli/CommandLine.h"
#include "cli/fleet/FleetReport.h"
#include "cli/fleet/FleetTargets.h"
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
    FleetShop shop;
    CommandLine line;
    // fleet restore: the backups to restore, newest first.
    std::vector<NamedBackup> backups;
    CommandControl control;
    FleetClock::time_point started = FleetClock::now();

    // What the shop has come to so far, for a fleet that gives up on it;
    // the shop's thread changes it only while it holds the control's report
    // lock, so another thread reads it through control.WhileWorkPauses.
    ShopResult soFar;  // the reports of the commands it finished (restore: one per backup)
    bool anyFinished = false;
    const Report* current = nullptr;  // the report of the command under way
};

// What the fleet's threads share. Held by every shop's thread as well, so
// that a thread the fleet gave up on finds it still there when it returns.
class FleetState {
public:
    FleetState(std::size_t shops, std::optional<platform::DurableFile> report);

    enum class Slot { Free, Busy, Interrupted };
    // Waits up to `wait` until fewer than `parallel` shops run; says whether
    // one may start, or an interrupt came.
    Slot WaitForSlot(int parallel, std::chrono::milliseconds wait);
    // A shop about to start, with its started line (none for a command that
    // changes nothing), on the disk before the shop counts as running.
    // False, and nothing started, when the report cannot take the line.
    bool Started(const std::shared_ptr<ShopRun>& run, const std::optional<std::string>& startedLine);
    // A shop's result, once: the report line is on the disk before the shop
    // counts as finished.
    void Finished(const std::shared_ptr<ShopRun>& run, const ShopResult& result);
    // Gives up on a shop whose statement cannot be cancelled: it is reported
    // now with what it had come to, and its thread left to return whenever
    // it does.
    void GiveUp(const std::shared_ptr<ShopRun>& run, const ShopResult& result);
    // Every shop that runs is asked to stop, its statement cancelled.
    void StopAll();
    // Waits up to `wait` for a change; true when no shop runs any more.
    bool AllFinished(std::chrono::milliseconds wait);
    // "[12/50 shops] 4 running, 2 failed; slowest: SHOP07, 41 s" (failed: not
    // done, nor with nothing to do)
    std::string ProgressLine();

    std::vector<ShopResult> Results();
    std::size_t Abandoned();
    std::optional<std::string> ReportFailure();

private:
    // The line appended to the report; false when it could not be.
    bool Append(const std::string& line);
    // The shop's result, unless the fleet gave up on it already; one given
    // up on now counts as abandoned.
    void End(const std::shared_ptr<ShopRun>& run, const ShopResult& result, bool givenUp);

    std::mutex mutex_;
    std::condition_variable changed_;
    const std::size_t total_;
    std::optional<platform::DurableFile> report_;
    std::optional<std::string> reportFailure_;
    std::vector<std::shared_ptr<ShopRun>> running_;
    std::vector<ShopResult> results_;
    std::size_t abandoned_ = 0;
};
