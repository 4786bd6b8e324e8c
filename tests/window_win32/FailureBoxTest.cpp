// The failure box on Windows: the system's own message box, owned by the
// application window, showing the program's text in the system's code page.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/Exception.h"
#include "tests/window_win32/BoxWatcher.h"
#include "ui/Application.h"
#include "ui/win32/Win32ApplicationBackend.h"

namespace {

TEST(FailureBox, IsOwnedByTheApplicationWindowAndShowsTheCodePagesText)
{
    const BoxWatcher watcher;
    // A character of the system's code page above ASCII, as single bytes.
    Application->HandleException(Exception("caf\xE9"));

    const std::vector<BoxWatcher::Box> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "caf\xE9.");
    // The application window owns it, as it owns the forms: the box has no
    // taskbar entry of its own.
    EXPECT_EQ(boxes[0].owner, Win32ApplicationOf(*Application).Window());
}

}  // namespace
