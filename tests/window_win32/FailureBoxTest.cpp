// The failure box: what it shows for a failure's text, and what it leaves
// behind when it closes. Failures reach it as the application hands them on,
// captioned with the application's title.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/Exception.h"
#include "tests/window_win32/BoxWatcher.h"
#include "tests/window_win32/Messages.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/win32/ApplicationBackend.h"
#include "ui/win32/WindowOf.h"

namespace {

struct TextCase {
    const char* failureText;
    const char* boxText;
};

TEST(FailureBox, ShowsTheTextWithThePeriodRule)
{
    const TextCase cases[] = {
        {"Unable to Load dbexpint.dll", "Unable to Load dbexpint.dll."},     // a letter
        {"Error 42", "Error 42."},                                           // a digit
        {"Missing Database property.", "Missing Database property."},        // already a period
        {"first line\r\nsecond line\r\n", "first line\r\nsecond line\r\n"},  // a line break
        {"Field 'X' not found in 'Y'", "Field 'X' not found in 'Y'"},        // a single quote
        {"Registry File 'C:\\x\\dbxconnections.ini'", "Registry File 'C:\\x\\dbxconnections.ini'"},
        {"say \"hello\"", "say \"hello\""},  // a double quote
        {"done!", "done!"},
        {"a-", "a-"},   // "-" is the last byte below "."
        {"a/", "a/."},  // "/" the first above it
        {"ratio:", "ratio:."},
        {"[x]", "[x]."},
        {"tab\t", "tab\t"},
        {"blank ", "blank "},
        {"caf\xE9", "caf\xE9."},  // a character of the system's code page above ASCII
        {"&Empty", "&Empty."},    // shown as it stands, no accelerator
        {"", ""},
    };
    const BoxWatcher watcher;
    for (const TextCase& c : cases)
        Application->HandleException(Exception(c.failureText));

    const std::vector<BoxWatcher::Box> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const BoxWatcher::Box& box = boxes[i];
        SCOPED_TRACE(cases[i].failureText);
        EXPECT_EQ(box.text, cases[i].boxText);
        EXPECT_EQ(box.caption, "window_win32_tests");
        EXPECT_EQ(box.icon, LoadIconA(nullptr, IDI_HAND));
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        // The application window owns it, as it owns the forms: the box has
        // no taskbar entry of its own.
        EXPECT_EQ(box.owner, ApplicationBackend::Of(*Application).Window());
    }
}

TEST(FailureBox, ShowsAnyStandardFailureByItsText)
{
    const BoxWatcher watcher;
    Application->HandleException(std::runtime_error("out of range"));
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].text, "out of range.");
}

// While the box is open every shown window of the application is disabled;
// the mouse capture is gone before it opens; afterwards the windows it
// disabled are enabled again, one that was disabled before stays so, and the
// window that was active is active again with the focus where it was.
TEST(FailureBox, BlocksTheWindowsAndGivesTheFocusBackAfterwards)
{
    TForm form;
    TButton first(form);
    TButton second(form);
    first.SetBounds(10, 10, 80, 30);
    second.SetBounds(10, 50, 80, 30);
    int presses = 0;
    second.OnClick = [&presses](TObject*) { ++presses; };
    TForm other;
    TForm disabledBefore;
    for (TForm* shown : {&other, &disabledBefore})
        ShowWindow(Win32WindowOf(*shown), SW_SHOWNOACTIVATE);
    EnableWindow(Win32WindowOf(disabledBefore), FALSE);
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    const HWND window = Win32WindowOf(form);
    const HWND secondButton = Win32WindowOf(second);
    SetFocus(secondButton);
    SetCapture(secondButton);
    ASSERT_EQ(GetCapture(), secondButton);

    std::atomic<bool> enabledWhileOpen = true;
    std::atomic<bool> otherEnabledWhileOpen = true;
    std::atomic<HWND> captureWhileOpen = secondButton;
    const DWORD uiThread = GetCurrentThreadId();
    const BoxWatcher watcher([&](HWND) {
        enabledWhileOpen = IsWindowEnabled(window) != FALSE;
        otherEnabledWhileOpen = IsWindowEnabled(Win32WindowOf(other)) != FALSE;
        captureWhileOpen = GuiStateOf(uiThread).hwndCapture;
    });
    Application->HandleException(Exception("failed"));

    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_FALSE(enabledWhileOpen);
    EXPECT_FALSE(otherEnabledWhileOpen);
    EXPECT_EQ(captureWhileOpen, nullptr);
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_TRUE(IsWindowEnabled(Win32WindowOf(other)));
    EXPECT_FALSE(IsWindowEnabled(Win32WindowOf(disabledBefore)));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), secondButton);
    PressKey(VK_SPACE);
    EXPECT_EQ(presses, 1);
}

}  // namespace
