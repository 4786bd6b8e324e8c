/*
 * Prepares a run that stalls in its second statement execution; a test waits for the stall by
 * polling the log for HELD and ends it by creating the release file.
 */
#include "tests/support/HeldFirstDrop.h"

#include "tests/fixtures/ConnectionSection.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

// Members initialise in declaration order, so folder_ must precede log_ and release_, and release_
// must precede hold_.
HeldFirstDrop::HeldFirstDrop()
    : log_(folder_.Path() / "statements.log"), release_(folder_.Path() / "release"),
      hold_(kHoldVariable, "2:" + release_.string()),
      files_(ConnectionSection(database_.Path()).Text(), DriverSection(DRIVER_LIBRARY_PATH, RECORDING_CLIENT_PATH))
{
}

bool HeldFirstDrop::WaitUntilHeld() const
{
    const auto held = [this] {
        // The program writes its records meanwhile: one half written is
        // looked at again.
        const std::optional<std::vector<std::string>> records = ReadWholeRecords(log_.Path());
        return records && std::find(records->begin(), records->end(), "HELD") != records->end();
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!held()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void HeldFirstDrop::Release() const
{
    // Creating the file is enough: the waiting side checks only that it exists.
    std::ofstream(release_).put('\n');
}
