// The start-up failure display for a failure that escapes the program's entry.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>

#include "platform/Exception.h"
#include "tests/window_win32/BoxWatcher.h"
#include "tests/window_win32/Messages.h"
#include "ui/Form.h"
#include "ui/StartupFailure.h"
#include "ui/StartupFailureText.h"
#include "ui/win32/WindowOf.h"

namespace {

TEST(StartupFailure, ShowsAnApplicationErrorBoxWithoutOwnerModalToTheProgram)
{
    // A window of the program that the box must block.
    TForm form;
    ShowActive(form);
    // Starts as true, so the check for false below also fails if the callback never ran. It is
    // atomic because the watcher calls back from its own thread while this one is held in the
    // box's loop.
    std::atomic<bool> formEnabledWhileOpen = true;
    const HWND window = Win32WindowOf(form);
    const BoxWatcher watcher([&](HWND) { formEnabledWhileOpen = IsWindowEnabled(window) != FALSE; });
    const Exception failure("window cannot be created");
    ShowStartupFailure(failure);

    const std::vector<BoxWatcher::Box> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    const BoxWatcher::Box& box = boxes[0];
    EXPECT_EQ(box.caption, "Application Error");
    EXPECT_EQ(box.text, StartupFailureText(failure));
    EXPECT_EQ(box.icon, LoadIconA(nullptr, IDI_HAND));
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(box.owner, nullptr);
    // Having no owner to disable, the box must block the form by its modality alone, so the form
    // is checked while the box is open and again after it has closed.
    EXPECT_FALSE(formEnabledWhileOpen);
    EXPECT_TRUE(IsWindowEnabled(window));
}

}  // namespace
