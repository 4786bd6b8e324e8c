/*
 * Keeps a single mark, the latest end of a run, and holds input stamps against it on a clock that
 * wraps.
 */
#include "ui/StaleInput.h"

bool IsAfter(InputStamp later, InputStamp earlier)
{
    // Just past the wrap, 5 - 0xFFFFFFFB is 10, positive, so 5 counts as later.
    return static_cast<std::int32_t>(later - earlier) > 0;
}

bool StaleInput::Admit(InputStamp stamp)
{
    if (staleUpTo_.has_value() && !IsAfter(stamp, *staleUpTo_))
        return false;
    staleUpTo_.reset();
    return true;
}

void StaleInput::RunEnded(InputStamp end)
{
    if (!staleUpTo_.has_value() || IsAfter(end, *staleUpTo_))
        staleUpTo_ = end;
}

InputStamp InputArrival::StampAt(std::chrono::steady_clock::time_point now) const
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - arrivedAt).count();
    // The cast drops the upper bits, so the sum wraps as the stamps do.
    return static_cast<InputStamp>(stamp + static_cast<std::uint64_t>(elapsed));
}
