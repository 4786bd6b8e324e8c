#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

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
// Input carries the window system's time of the input, its stamp. The window
// layer's backend tells when a handler's run ended on that same clock, and
// asks of each pressing input (mouse buttons, keys, touch) whether to deliver
// it: input stamped up to the run's end is stale. Input the window system
// made without a stamp, pointer movement and every other event are the
// backend's to deliver without asking.
//
// The stamps are milliseconds in 32 bits, which wrap around after about
// 49.7 days, so two stamps are compared by their difference. The mark is
// forgotten at the first input that is not stale: input arrives in the order
// it was given, so none from the handler's time is left behind it, and a
// mark kept longer would come to cover new input once the clock wraps.

// The window system's time of an input, in milliseconds.
using InputStamp = std::uint32_t;

// Whether the window system's clock read `later` after `earlier`. Stamps of
// one session lie well within half the clock's range of each other, so the
// difference tells.
bool IsAfter(InputStamp later, InputStamp earlier);

class StaleInput {
public:
    // Whether to deliver pressing input stamped `stamp`: not when it was given
    // while a run lasted. Input that is delivered forgets the mark.
    bool Admit(InputStamp stamp);

    // A handler's run ended at `end` on the window system's clock. When runs
    // are nested (a handler that opens a box whose loop runs another), the
    // latest end counts.
    void RunEnded(InputStamp end);

private:
    std::optional<InputStamp> staleUpTo_;
};

// An input's stamp and the moment it arrived on this process's steady clock,
// for a window system that tells the time of its input but not the time now
// (Qt does so): the window system's clock is the stamp plus the time gone by
// since the arrival, both clocks running at the same pace.
struct InputArrival {
    InputStamp stamp;
    std::chrono::steady_clock::time_point arrivedAt;

    // The window system's clock at `now`.
    InputStamp StampAt(std::chrono::steady_clock::time_point now) const;
};
