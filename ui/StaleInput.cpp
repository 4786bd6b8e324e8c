#include "ui/StaleInput.h"

#include <QInputEvent>

namespace {

// The stamp of input that can press a control, 0 for any other event.
// Pointer movement is left alone: it starts nothing, and hover feedback
// should follow the pointer.
quint64 PressingInputStamp(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return static_cast<const QInputEvent&>(event).timestamp();
    default:
        return 0;
    }
}

// Whether the window system's clock read `later` after `earlier`. The clock
// is 32 bits wide and wraps around; stamps of one session lie well within
// half its range of each other, so the difference tells.
bool IsAfter(quint32 later, quint32 earlier)
{
    return static_cast<qint32>(later - earlier) > 0;
}

}  // namespace

bool StaleInput::IsStale(const QEvent& event) const
{
    const quint64 stamp = PressingInputStamp(event);
    return stamp != 0 && staleUpTo_.has_value() && !IsAfter(static_cast<quint32>(stamp), *staleUpTo_);
}

StaleInput::Delivery::Delivery(StaleInput& owner, const QEvent& event) : owner_(owner), marked_(false)
{
    const quint64 stamp = PressingInputStamp(event);
    if (stamp == 0)
        return;
    owner_.staleUpTo_.reset();
    // One input event is delivered several times over (to the window, then
    // to the widget, then to its parents); its first arrival is the one
    // closest to when it was made.
    if (!owner_.delivering_.empty() && owner_.delivering_.back().stamp == stamp) {
        owner_.delivering_.push_back(owner_.delivering_.back());
    } else {
        owner_.delivering_.push_back({stamp, QElapsedTimer()});
        owner_.delivering_.back().sinceArrival.start();
    }
    marked_ = true;
}

StaleInput::Delivery::~Delivery()
{
    if (marked_)
        owner_.delivering_.pop_back();
}

void StaleInput::HandlerReturned()
{
    if (delivering_.empty())
        return;
    const Input& trigger = delivering_.back();
    const auto returnedAt = static_cast<quint32>(trigger.stamp + static_cast<quint64>(trigger.sinceArrival.elapsed()));
    if (!staleUpTo_.has_value() || IsAfter(returnedAt, *staleUpTo_))
        staleUpTo_ = returnedAt;
}
