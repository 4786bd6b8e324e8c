#pragma once

// Told when the connection's thread goes into the driver and comes back: a
// watcher on another thread can then tell a call that takes too long (a
// lock wait, a server that does not answer) from work of the program's
// own, which no timeout should count. Every call that can wait on the
// database is reported, the connect and the statements' round trips alike.
class DriverCallWatch {
public:
    enum class Call { Connect, Statement };

    virtual ~DriverCallWatch() = default;
    virtual void CallStarted(Call call) = 0;
    virtual void CallEnded() = 0;
};

// Reports one call to `watch`, if any, for as long as it lives.
class WatchedCall {
public:
    WatchedCall(DriverCallWatch* watch, DriverCallWatch::Call call) : watch_(watch)
    {
        if (watch_)
            watch_->CallStarted(call);
    }
    ~WatchedCall()
    {
        if (watch_)
            watch_->CallEnded();
    }
    WatchedCall(const WatchedCall&) = delete;
    WatchedCall& operator=(const WatchedCall&) = delete;

private:
    DriverCallWatch* watch_;
};
