/*
 * Polls a condition every 20 ms while watching the program and a steady clock.
 */
#include "tests/e2e/WindowWait.h"

#include <thread>

bool WaitUntil(ChildProcess& program, const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // Asks once more, as the condition may have come true since the loop's check, just before
        // the program ended.
        if (!program.Running() || std::chrono::steady_clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

VirtualDisplay::Window WaitForWindow(ChildProcess& program, const VirtualDisplay& display, const std::string& title)
{
    VirtualDisplay::Window window = 0;
    WaitUntil(program, [&] { return (window = display.Find(title)) != 0; });
    return window;
}
