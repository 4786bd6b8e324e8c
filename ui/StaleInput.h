#pragma once

#include <QElapsedTimer>
#include <QEvent>

#include <optional>
#include <vector>

// Tells which mouse-button and key input the user gave while a handler held
// the thread, so that it can be dropped.
//
// A handler runs to its end without taking events off the queue, so a click
// or key given meanwhile waits in the queue and reaches the window once the
// handler has returned: a second click on the button would start a second
// run right after the first, and an Enter meant for the window would close
// the failure box the moment it opens. Such input belongs to a moment when
// the window could not react, so it is dropped instead.
//
// Input events carry the window system's time of the input. When a handler
// that was started by input returns, the window system's time is that
// input's stamp plus the time gone by since it arrived (both clocks run at
// the same pace); input stamped up to then is stale. Events without a stamp
// (zero, as events made by code have) are never stale, and a handler that
// no input started marks nothing.
//
// The stamps are milliseconds in 32 bits, which wrap around after about
// 49.7 days, so two stamps are compared by their difference. The mark is
// forgotten at the first input that is not stale: input arrives in the order
// it was given, so none from the handler's time is left behind it, and a
// mark kept longer would come to cover new input once the clock wraps.
class StaleInput {
public:
    bool IsStale(const QEvent& event) const;

    // Marks `event`, input found not stale, as being delivered for the
    // object's lifetime, so that a handler that it starts knows which input
    // started it.
    class Delivery {
    public:
        Delivery(StaleInput& owner, const QEvent& event);
        ~Delivery();
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        StaleInput& owner_;
        bool marked_;
    };

    // Call when a handler has returned or failed, before anything else is shown.
    void HandlerReturned();

private:
    struct Input {
        quint64 stamp;
        QElapsedTimer sinceArrival;
    };

    std::vector<Input> delivering_;
    std::optional<quint32> staleUpTo_;
};
