#pragma once

#include <atomic>
#include <chrono>
#include <mutex>

class TSQLConnection;

// What another thread may do to a command while it runs: ask it to stop
// between two statements, and cancel the statement its connection is waiting
// on. The command's thread registers its connection for as long as it
// exists and marks each completed step, so that a watcher can tell a
// statement that takes too long.
class CommandControl {
public:
    using Clock = std::chrono::steady_clock;

    CommandControl();

    // While one of these lives, CancelStatement reaches `connection`.
    class Registration {
    public:
        Registration(CommandControl& control, TSQLConnection& connection);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        CommandControl& control_;
    };

    // The command's thread, after each statement it completed.
    void Step();
    Clock::time_point LastStep() const { return Clock::time_point(Clock::duration(lastStep_.load())); }
    Clock::time_point Started() const { return started_; }

    // Why a command was asked to stop.
    enum class StopCause { None, Interrupted, StatementTimeout, CommandTimeout };

    // Any thread. The command stops before its next statement; `seconds` is
    // the limit that ran out, for the timeouts. The first request counts.
    void RequestStop(StopCause cause, int seconds = 0);
    bool StopRequested() const { return cause_ != StopCause::None; }
    StopCause Cause() const { return cause_; }
    int LimitSeconds() const { return limitSeconds_; }

    // The command's thread, once connected: whether its client can cancel a
    // statement (clients before Firebird 2.5 cannot).
    void ClientCanCancel(bool can) { canCancel_ = can ? 1 : 0; }

    // Any thread: cancels the statement the connection is waiting on, if
    // any. False when the connection's client is known not to be able to
    // cancel; true otherwise, also when nothing was running.
    bool CancelStatement();

private:
    const Clock::time_point started_;
    std::atomic<Clock::rep> lastStep_;
    std::atomic<StopCause> cause_{StopCause::None};
    std::atomic<int> limitSeconds_{0};
    std::atomic<int> canCancel_{-1};  // not known until connected
    std::mutex mutex_;
    TSQLConnection* connection_ = nullptr;
};
