#include "cli/Watchdog.h"

#include "platform/Interrupt.h"

Watchdog::Watchdog(CommandControl& control, Limits limits, std::function<void()> stuck)
    : control_(control), limits_(limits), stuck_(std::move(stuck)), thread_([this] { Watch(); })
{
}

Watchdog::~Watchdog()
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::pair<CommandControl::StopCause, int> Watchdog::Due() const
{
    using Cause = CommandControl::StopCause;
    const auto now = CommandControl::Clock::now();
    if (limits_.interrupts && platform::InterruptRequested())
        return {Cause::Interrupted, 0};
    if (limits_.commandSeconds && now - control_.Started() > std::chrono::seconds(*limits_.commandSeconds))
        return {Cause::CommandTimeout, *limits_.commandSeconds};
    const std::optional<CommandControl::WaitingCall> waiting = control_.Waiting();
    if (!waiting)
        return {Cause::None, 0};
    if (waiting->call == DriverCallWatch::Call::Connect) {
        const int limit = control_.ConnectLimitSeconds();
        if (now - waiting->since > std::chrono::seconds(limit))
            return {Cause::ConnectTimeout, limit};
    } else if (now - waiting->since > std::chrono::seconds(limits_.statementSeconds)) {
        return {Cause::StatementTimeout, limits_.statementSeconds};
    }
    return {Cause::None, 0};
}

void Watchdog::Watch()
{
    std::unique_lock lock(mutex_);
    // A tenth of a second is quick enough for a user's Ctrl+C and costs
    // nothing beside a database statement.
    while (!wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return ending_; })) {
        const auto [cause, seconds] = Due();
        if (cause == CommandControl::StopCause::None)
            continue;
        control_.RequestStop(cause, seconds);
        const auto grace = cause == CommandControl::StopCause::CommandTimeout ? kCommandCancelGrace : kCancelGrace;
        const bool cancelled = control_.CancelStatement();
        if (cancelled && wake_.wait_for(lock, grace, [this] { return ending_; }))
            return;
        if (stuck_)
            stuck_();
        return;
    }
}
