#pragma once

#include "db/DriverCallWatch.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>

class TSQLConnection;

// The connect's Connection Timeout where the definition names none.
inline constexpr int kDefaultConnectTimeoutSeconds = 30;
// How long past the Connection Timeout the command waits for the connect: a
// client that keeps the timeout itself (Firebird 3 and later) fails first,
// with its own text; older ones wait up to twice as long, or a minute, and
// are given up on here.
inline constexpr int kConnectGraceSeconds = 5;

// What another thread may do to a command while it runs: ask it to stop
// between two statements, cancel the call its connection is waiting in, and
// see how long that call has been waiting. The command's thread registers
// its connection for as long as it exists; the connection tells it of every
// call into the driver that can wait on the database.
//
// While the command works it holds its report lock, and it lets go of it
// only while it waits in such a call: a watcher that finds the command stuck
// there (a server that answers no cancel) can take the lock and print what
// the command has done so far, which nothing changes meanwhile.
class CommandControl : public DriverCallWatch {
public:
    using Clock = std::chrono::steady_clock;

    CommandControl();

    // While one of these lives, CancelStatement reaches `connection`, and
    // the connection's calls are watched here.
    class Registration {
    public:
        Registration(CommandControl& control, TSQLConnection& connection);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        CommandControl& control_;
        TSQLConnection& connection_;
    };

    // Held by the command's thread for as long as the command works.
    class Working {
    public:
        explicit Working(CommandControl& control);
        ~Working();
        Working(const Working&) = delete;
        Working& operator=(const Working&) = delete;

    private:
        CommandControl& control_;
    };

    // The command's thread, through its connection.
    void CallStarted(Call call) override;
    void CallEnded() override;

    // The call the command waits in, and since when; nullopt between calls.
    struct WaitingCall {
        Call call;
        Clock::time_point since;
    };
    std::optional<WaitingCall> Waiting() const;
    Clock::time_point Started() const { return started_; }

    // Why a command was asked to stop.
    enum class StopCause { None, Interrupted, StatementTimeout, ConnectTimeout, CommandTimeout };

    // Any thread. The command stops before its next statement; `seconds` is
    // the limit that ran out, for the timeouts. The first request counts.
    void RequestStop(StopCause cause, int seconds = 0);
    bool StopRequested() const { return cause_ != StopCause::None; }
    StopCause Cause() const { return cause_; }
    int LimitSeconds() const { return limitSeconds_; }

    // The command's thread, once connected: whether its client can cancel a
    // statement (clients before Firebird 2.5 cannot).
    void ClientCanCancel(bool can) { canCancel_ = can ? 1 : 0; }

    // The command's thread, before it connects: how long the connect may
    // wait before the command gives up on it.
    void SetConnectLimit(int seconds) { connectLimitSeconds_ = seconds; }
    int ConnectLimitSeconds() const { return connectLimitSeconds_; }

    // Any thread: cancels the statement the connection is waiting on, if
    // any. False when nothing can cancel it: the connection's client is
    // known not to be able to, or the call is the connect itself, which no
    // client cancels. True otherwise, also when nothing was running.
    bool CancelStatement();

    // Another thread, for a command stuck in a call: runs `read` with the
    // report lock held, so that the command's report can be read.
    template <typename Read>
    void WhileWorkPauses(Read read)
    {
        const std::lock_guard lock(reportLock_);
        read();
    }

private:
    const Clock::time_point started_;
    // Since when the current call waits, as a count of the clock; 0
    // between calls.
    std::atomic<Clock::rep> callSince_{0};
    std::atomic<Call> call_{Call::Statement};
    int callDepth_ = 0;  // the command's thread's alone
    std::atomic<StopCause> cause_{StopCause::None};
    std::atomic<int> limitSeconds_{0};
    std::atomic<int> canCancel_{-1};  // not known until connected
    std::atomic<int> connectLimitSeconds_{kDefaultConnectTimeoutSeconds + kConnectGraceSeconds};
    std::mutex mutex_;
    TSQLConnection* connection_ = nullptr;
    std::mutex reportLock_;
};
