// Forms and buttons: scrolling, tab order, and what becomes of a failure that
// escapes a button's handler.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/Exception.h"
#include "tests/window_win32/Bounds.h"
#include "tests/window_win32/BoxWatcher.h"
#include "tests/window_win32/Messages.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/win32/WindowOf.h"

namespace {

// Sizes the window so that its client area, without scroll bars, is
// `width` x `height`.
void SetRoom(HWND window, int width, int height)
{
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, GetWindowLongA(window, GWL_STYLE), FALSE, GetWindowLongA(window, GWL_EXSTYLE));
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool HasBar(HWND window, LONG bar)
{
    return (GetWindowLongA(window, GWL_STYLE) & bar) != 0;
}

TEST(Form, ScrollsWhenSmallerThanItsControlsWhichKeepTheirPlaces)
{
    struct SizeCase {
        int width;
        int height;
        bool horizontal;
        bool vertical;
    };
    // The button's extent is 249 x 113; a bar takes room from the other
    // direction.
    // clang-format off
    const SizeCase cases[] = {
        {360, 201, false, false},
        {249, 113, false, false},
        {200, 201, true, false},
        {360, 90, false, true},
        {120, 60, true, true},
        {255, 100, true, true},  // the vertical bar leaves too little width
        {360, 201, false, false},
    };
    // clang-format on
    TForm form;
    TButton button(form);
    button.SetBounds(88, 32, 161, 81);
    form.SetBounds(248, 162, 360, 201);
    const HWND window = Win32WindowOf(form);
    ShowWindow(window, SW_SHOW);

    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        SetRoom(window, c.width, c.height);
        EXPECT_EQ(HasBar(window, WS_HSCROLL), c.horizontal);
        EXPECT_EQ(HasBar(window, WS_VSCROLL), c.vertical);
        EXPECT_EQ(PlaceOf(Win32WindowOf(button)), (Bounds{88, 32, 161, 81}));
    }
}

// Scrolling moves the controls; making the window large enough again brings
// them back to their places.
TEST(Form, ScrollingMovesTheControls)
{
    TForm form;
    TButton button(form);
    button.SetBounds(88, 32, 161, 81);
    const HWND window = Win32WindowOf(form);
    const HWND control = Win32WindowOf(button);
    ShowWindow(window, SW_SHOW);
    SetRoom(window, 120, 60);

    SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(PlaceOf(control), (Bounds{88, 24, 161, 81}));
    SendMessageA(window, WM_HSCROLL, SB_RIGHT, 0);
    const Bounds scrolled = PlaceOf(control);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(scrolled.left + scrolled.width, client.right);  // to the end of the range, no further
    SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);
    SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);  // before the start: stays at the start
    EXPECT_EQ(PlaceOf(control).top, 32);

    SendMessageA(window, WM_VSCROLL, SB_PAGEDOWN, 0);
    SetRoom(window, 360, 201);
    EXPECT_FALSE(HasBar(window, WS_HSCROLL));
    EXPECT_FALSE(HasBar(window, WS_VSCROLL));
    EXPECT_EQ(PlaceOf(control), (Bounds{88, 32, 161, 81}));
}

// The first control in tab order takes the focus; Tab moves it along the
// tab order, Shift+Tab back.
TEST(Form, FocusFollowsTheTabOrder)
{
    TForm form;
    TButton createdFirst(form);
    TButton createdSecond(form);
    TButton createdThird(form);
    createdFirst.SetBounds(0, 0, 50, 20);
    createdSecond.SetBounds(0, 30, 50, 20);
    createdThird.SetBounds(0, 60, 50, 20);
    createdFirst.SetTabOrder(2);
    createdSecond.SetTabOrder(0);
    createdThird.SetTabOrder(1);
    EXPECT_EQ(createdFirst.TabOrder(), 2);
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    EXPECT_EQ(GetFocus(), Win32WindowOf(createdSecond));

    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), Win32WindowOf(createdThird));
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), Win32WindowOf(createdFirst));
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), Win32WindowOf(createdSecond));
}

// A disabled or hidden control is passed over when the form gives the focus
// to its first control.
TEST(Form, FocusPassesOverControlsThatCannotTakeIt)
{
    TForm form;
    TButton disabled(form);
    TButton hidden(form);
    TButton last(form);
    hidden.SetTabOrder(1);
    last.SetTabOrder(2);
    EnableWindow(Win32WindowOf(disabled), FALSE);
    ShowWindow(Win32WindowOf(hidden), SW_HIDE);
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    EXPECT_EQ(GetFocus(), Win32WindowOf(last));
}

// Each kind of failure a handler can throw reaches the failure box, and the
// process and its window go on.
TEST(Form, FailureEscapingAHandlerIsShownAndTheWindowGoesOn)
{
    struct ThrowCase {
        std::function<void()> raise;
        std::string boxText;
    };
    const ThrowCase cases[] = {
        {[] { throw Exception("own failure"); }, "own failure."},
        {[] { throw std::runtime_error("standard failure"); }, "standard failure."},
        {[] { throw 42; }, "Unknown failure."},
    };
    TForm form;
    TButton button(form);
    button.SetBounds(0, 0, 100, 30);
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));

    const BoxWatcher watcher;
    for (const ThrowCase& c : cases) {
        button.OnClick = [&c](TObject*) { c.raise(); };
        PressKey(VK_SPACE);
    }
    int clicks = 0;
    button.OnClick = [&clicks](TObject*) { ++clicks; };
    PressKey(VK_SPACE);

    const std::vector<BoxWatcher::Box> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(boxes[i].text, cases[i].boxText);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(IsWindowVisible(Win32WindowOf(form)));
}

}  // namespace
