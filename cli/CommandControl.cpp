#include "cli/CommandControl.h"

#include "db/SqlConnection.h"

CommandControl::CommandControl() : started_(Clock::now())
{
}

CommandControl::Registration::Registration(CommandControl& control, TSQLConnection& connection)
    : control_(control), connection_(connection)
{
    const std::lock_guard lock(control_.mutex_);
    control_.connection_ = &connection;
    connection_.SetCallWatch(&control_);
}

CommandControl::Registration::~Registration()
{
    const std::lock_guard lock(control_.mutex_);
    control_.connection_ = nullptr;
    connection_.SetCallWatch(nullptr);
}

CommandControl::Working::Working(CommandControl& control) : control_(control)
{
    control_.reportLock_.lock();
}

CommandControl::Working::~Working()
{
    control_.reportLock_.unlock();
}

// A call may start inside another (a statement whose failure shows the
// attachment gone closes the connection, which detaches): the outermost
// counts.
void CommandControl::CallStarted(Call call)
{
    if (callDepth_++ != 0)
        return;
    call_ = call;
    callSince_ = Clock::now().time_since_epoch().count();
    reportLock_.unlock();
}

void CommandControl::CallEnded()
{
    if (--callDepth_ != 0)
        return;
    reportLock_.lock();
    callSince_ = 0;
}

std::optional<CommandControl::WaitingCall> CommandControl::Waiting() const
{
    const Clock::rep since = callSince_;
    if (since == 0)
        return std::nullopt;
    return WaitingCall{call_, Clock::time_point(Clock::duration(since))};
}

void CommandControl::RequestStop(StopCause cause, int seconds)
{
    StopCause none = StopCause::None;
    if (cause_.compare_exchange_strong(none, cause))
        limitSeconds_ = seconds;
}

bool CommandControl::CancelStatement()
{
    // Held while the cancel runs, so that the connection cannot be destroyed
    // under it: the command's thread waits at the end of the registration.
    const std::lock_guard lock(mutex_);
    const std::optional<WaitingCall> waiting = Waiting();
    if (canCancel_ == 0 || (waiting && waiting->call == Call::Connect))
        return false;
    // Refused when nothing runs, which leaves nothing to cancel.
    if (connection_ != nullptr)
        connection_->CancelOperation();
    return true;
}
