// Which input, by its window-system stamp, was given while a run lasted.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "ui/StaleInput.h"

namespace {

// One step of what a backend tells the rule: a run ended at a stamp, or
// pressing input with a stamp arrives and is delivered or dropped.
struct Step {
    enum Kind { kRunEnded, kInput } kind;
    InputStamp stamp;
    bool delivered;  // for input
};

Step RunEnded(InputStamp end)
{
    return {Step::kRunEnded, end, false};
}

Step Delivered(InputStamp stamp)
{
    return {Step::kInput, stamp, true};
}

Step Dropped(InputStamp stamp)
{
    return {Step::kInput, stamp, false};
}

TEST(StaleInput, InputStampedUpToTheRunsEndIsDropped)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const InputStamp nearTheEnd = 0xFFFFF000;
    const Case cases[] = {
        {"no run yet", {Delivered(5), Delivered(0), Delivered(0xFFFFFFFF)}},
        {"during the run and at its end", {RunEnded(1030), Dropped(1005), Dropped(1030), Delivered(1031)}},
        {"every input until a fresh one",
         {RunEnded(1030), Dropped(1000), Dropped(1010), Dropped(1020), Delivered(2000), Delivered(2001)}},
        // Input arrives in the order it was given, so none older than fresh
        // input is left behind it: the mark is forgotten.
        {"fresh input forgets the mark", {RunEnded(1030), Delivered(1031), Delivered(1020)}},
        {"a later run marks anew", {RunEnded(1030), Delivered(2000), RunEnded(3000), Dropped(2500), Delivered(3001)}},
        // A box's loop inside a handler runs handlers of its own; the run
        // that ended last on the clock counts, whichever returned last.
        {"nested runs: the later end counts", {RunEnded(2000), RunEnded(1500), Dropped(1800), Delivered(2001)}},
        {"nested runs: a later end extends", {RunEnded(1500), RunEnded(2000), Dropped(1800), Delivered(2001)}},
        // The clock is 32 bits of milliseconds and wraps after 49.7 days.
        {"the run ends after the wrap", {RunEnded(5), Dropped(0xFFFFFFF6), Dropped(5), Delivered(6)}},
        {"the run ends before the wrap", {RunEnded(0xFFFFFFFF), Dropped(0xFFFFFFF0), Delivered(0), Delivered(100)}},
        {"later end across the wrap", {RunEnded(nearTheEnd), RunEnded(10), Dropped(5), Delivered(11)}},
        // Without forgetting, input more than half the clock's range after
        // the mark would read as given before it.
        {"much later input after fresh input",
         {RunEnded(nearTheEnd), Delivered(nearTheEnd + 1000), Delivered(nearTheEnd + 0x80000000u + 2000)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaleInput staleInput;
        for (const Step& step : c.steps) {
            if (step.kind == Step::kRunEnded)
                staleInput.RunEnded(step.stamp);
            else
                EXPECT_EQ(staleInput.Admit(step.stamp), step.delivered) << "input stamped " << step.stamp;
        }
    }
}

TEST(StaleInput, IsAfterReadsTheClockAcrossItsWrap)
{
    EXPECT_TRUE(IsAfter(2, 1));
    EXPECT_FALSE(IsAfter(1, 1));
    EXPECT_FALSE(IsAfter(1, 2));
    EXPECT_TRUE(IsAfter(0, 0xFFFFFFFF));
    EXPECT_TRUE(IsAfter(0x7FFFFFFF, 0));
    EXPECT_FALSE(IsAfter(0x80000000, 0));  // half the range on: read as before
}

// The window system's clock now, from an input's stamp and the time gone by
// since it arrived.
TEST(StaleInput, ArrivalGivesTheWindowSystemsClockLater)
{
    using std::chrono::microseconds;
    using std::chrono::milliseconds;
    const std::chrono::steady_clock::time_point arrived{std::chrono::hours(5)};
    struct ClockCase {
        InputStamp stamp;
        std::chrono::steady_clock::duration since;
        InputStamp now;
    };
    const ClockCase cases[] = {
        {1000000, milliseconds(0), 1000000},
        {1000000, milliseconds(30), 1000030},
        {1000000, microseconds(29999), 1000029},  // whole milliseconds gone by
        {0xFFFFFFF6, milliseconds(30), 20},
        {0xFFFFFFFF, std::chrono::hours(24 * 50), static_cast<InputStamp>(0xFFFFFFFFull + 24ull * 50 * 3600 * 1000)},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stamp << " + " << c.since.count());
        const InputArrival arrival{c.stamp, arrived};
        EXPECT_EQ(arrival.StampAt(arrived + c.since), c.now);
    }
}

}  // namespace
