#include "cli/CommandControl.h"

#include "db/SqlConnection.h"

CommandControl::CommandControl() : started_(Clock::now()), lastStep_(started_.time_since_epoch().count())
{
}

CommandControl::Registration::Registration(CommandControl& control, TSQLConnection& connection) : control_(control)
{
    const std::lock_guard lock(control_.mutex_);
    control_.connection_ = &connection;
}

CommandControl::Registration::~Registration()
{
    const std::lock_guard lock(control_.mutex_);
    control_.connection_ = nullptr;
}

void CommandControl::Step()
{
    lastStep_ = Clock::now().time_since_epoch().count();
}

void CommandControl::RequestStop(StopCause cause, int seconds)
{
    limitSeconds_ = seconds;
    StopCause none = StopCause::None;
    cause_.compare_exchange_strong(none, cause);
}

bool CommandControl::CancelStatement()
{
    // Held while the cancel runs, so that the connection cannot be destroyed
    // under it: the command's thread waits at the end of the registration.
    const std::lock_guard lock(mutex_);
    if (canCancel_ == 0)
        return false;
    // Refused when nothing runs, which leaves nothing to cancel.
    if (connection_ != nullptr)
        connection_->CancelOperation();
    return true;
}
