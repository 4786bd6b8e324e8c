// Scrolling a form's client area on Windows: the form's own scroll bars move
// its controls.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/window_contract/WindowProbe.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/win32/WindowOf.h"

namespace {

// Scrolling moves the controls; making the window large enough again brings
// them back to their places.
TEST(Form, ScrollingMovesTheControls)
{
    TForm form;
    TButton button(form);
    button.SetBounds(88, 32, 161, 81);
    const HWND window = Win32WindowOf(form);
    ShowWindow(window, SW_SHOW);
    SetClientRoom(form, 120, 60);

    SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(PlaceOf(button), (ProbeBounds{88, 24, 161, 81}));
    SendMessageA(window, WM_HSCROLL, SB_RIGHT, 0);
    const ProbeBounds scrolled = PlaceOf(button);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(scrolled.left + scrolled.width, client.right);  // to the end of the range, no further
    SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);
    SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);  // before the start: stays at the start
    EXPECT_EQ(PlaceOf(button).top, 32);

    SendMessageA(window, WM_VSCROLL, SB_PAGEDOWN, 0);
    SetClientRoom(form, 360, 201);
    EXPECT_EQ(ScrollBarsOf(form), (ScrollBars{false, false}));
    EXPECT_EQ(PlaceOf(button), (ProbeBounds{88, 32, 161, 81}));
}

}  // namespace
