#pragma once

#include "cli/CommandControl.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Watches one command from a thread of its own, and steps in when a call
// into the database waits longer than its limit (a statement than the
// statement timeout, the connect than the connect timeout), when the command
// as a whole takes longer than its own limit (the connect's limit is the
// control's, known once the connection definition is read), or (where asked) when the user
// interrupts: the command is asked to stop, with the cause, and the call it
// waits in is cancelled. Where nothing can cancel it (a client that cannot,
// the connect), or where the command has not come back within the grace
// after the cancel (a server that hangs answers no cancel either), `stuck`
// is called; the command's thread then stays blocked until the database
// answers.
class Watchdog {
public:
    // How long a cancelled statement may take to come back, and a command
    // that ran out of its own limit, which the user set as a bound.
    static constexpr std::chrono::seconds kCancelGrace{10};
    static constexpr std::chrono::seconds kCommandCancelGrace{1};

    struct Limits {
        int statementSeconds = 120;
        std::optional<int> commandSeconds;
        bool interrupts = false;
    };

    Watchdog(CommandControl& control, Limits limits, std::function<void()> stuck = {});
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void Watch();
    // What has run out, if anything, and the limit's seconds.
    std::pair<CommandControl::StopCause, int> Due() const;

    CommandControl& control_;
    const Limits limits_;
    const std::function<void()> stuck_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ending_ = false;
    std::thread thread_;
};
