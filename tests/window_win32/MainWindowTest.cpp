// The program's main window: its designed look and the ways to press its
// button. Every press fails at once (the driver library cannot be loaded),
// so no run gets as far as a database.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/FrmEmptyTrigger.h"
#include "tests/window_win32/Bounds.h"
#include "tests/window_win32/BoxWatcher.h"
#include "tests/window_win32/Messages.h"
#include "tests/window_win32/RegisteredDefinitions.h"
#include "ui/Application.h"
#include "ui/win32/ApplicationBackend.h"
#include "ui/win32/WindowOf.h"

namespace {

// The connection's definitions file exists before the window is created,
// since the connection finds it when it is created.
class MainWindow : public testing::Test {
protected:
    RegisteredDefinitions definitions{"[Tavlin]\nDriverName=Interbase\nDatabase=C:\\nonexistent\\POSDATA.FDB\n",
                                      "[Interbase]\nLibraryName=no-such-driver.dll\nVendorLib=gds32.dll\n"
                                      "GetDriverFunc=getSQLDriverINTERBASE\n"};
    TFormEmptyTrigger form;
    const HWND window = Win32WindowOf(form);
    const HWND button = Win32WindowOf(form.Button1);
    const std::string failureText = "Unable to Load no-such-driver.dll.";
};

TEST_F(MainWindow, OpensAsDesigned)
{
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    EXPECT_EQ(form.Caption(), "FormEmptyTrigger");
    EXPECT_EQ(OuterBounds(window), (Bounds{248, 162, 360, 201}));
    EXPECT_EQ((Bounds{form.Left(), form.Top(), form.Width(), form.Height()}), (Bounds{248, 162, 360, 201}));
    const LONG frame = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & frame, frame);
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    // No taskbar entry of its own: the application window's stands for it.
    EXPECT_EQ(GetWindow(window, GW_OWNER), ApplicationBackend::Of(*Application).Window());
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);

    // The button's place in the client area, its caption and its kind.
    EXPECT_EQ(PlaceOf(button), (Bounds{88, 32, 161, 81}));
    EXPECT_EQ(form.Button1.Caption(), "Empty Trigger");
    EXPECT_EQ(form.Button1.TabOrder(), 0);
    EXPECT_TRUE(IsWindowEnabled(button));
    EXPECT_NE(GetWindowLongA(button, GWL_STYLE) & WS_TABSTOP, 0);
    // A push button, the default one or not.
    EXPECT_NE(SendMessageA(button, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON), 0);

    // The button's font: 11 pixels of "MS Sans Serif", regular; the "0" is
    // 13 pixels high.
    const auto font = reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTA design{};
    GetObjectA(font, sizeof design, &design);
    EXPECT_EQ(design.lfHeight, -11);
    EXPECT_EQ(design.lfWeight, FW_NORMAL);
    EXPECT_FALSE(design.lfItalic);
    EXPECT_STREQ(design.lfFaceName, "MS Sans Serif");
    const HDC dc = GetDC(button);
    const HGDIOBJ before = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SIZE zero{};
    GetTextExtentPoint32A(dc, "0", 1, &zero);
    SelectObject(dc, before);
    ReleaseDC(button, dc);
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 11);
    EXPECT_EQ(zero.cy, 13);

    // The background, away from the button, is the button-face colour.
    const HDC client = GetDC(window);
    EXPECT_EQ(GetPixel(client, 10, 10), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(client, 300, 160), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(window, client);
}

TEST_F(MainWindow, FocusGoesToTheButtonOnActivationWhichIsTheDefault)
{
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    const LRESULT defaultId = SendMessageA(window, DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
    EXPECT_EQ(LOWORD(defaultId), GetDlgCtrlID(button));
}

// Each press runs Button1Click once: one failure box, captioned with the
// program's title, after which the window is active again with the focus on
// the button and takes the next press.
TEST_F(MainWindow, ClickSpaceAndEnterEachRunOnce)
{
    struct Press {
        const char* name;
        std::function<void()> press;
    };
    // clang-format off
    const Press presses[] = {
        {"left click", [this] { Click(button); }},
        {"Space", [] { PressKey(VK_SPACE); }},
        {"Return", [] { PressKey(VK_RETURN); }},
        {"keypad Enter", [] { PressKey(VK_RETURN, true); }},
        {"Space again", [] { PressKey(VK_SPACE); }},
    };
    // clang-format on
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    std::atomic<bool> enabledWhileOpen = false;
    const BoxWatcher watcher([&](HWND) { enabledWhileOpen = IsWindowEnabled(window) != FALSE; });
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        const std::size_t before = watcher.Boxes().size();
        p.press();
        const std::vector<BoxWatcher::Box> boxes = watcher.Boxes();
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back().text, failureText);
        EXPECT_EQ(boxes.back().caption, "window_win32_tests");
        EXPECT_FALSE(enabledWhileOpen);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(GetActiveWindow(), window);
        EXPECT_EQ(GetFocus(), button);
    }
}

TEST_F(MainWindow, EscapeAndF1DoNothing)
{
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    const BoxWatcher watcher;
    PressKey(VK_ESCAPE);
    PressKey(VK_F1);
    EXPECT_TRUE(watcher.Boxes().empty());
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetFocus(), button);
}

TEST_F(MainWindow, ShrinkingBringsScrollBarsAndTheButtonStays)
{
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    SetWindowPos(window, nullptr, 0, 0, 150, 80, SWP_NOMOVE | SWP_NOZORDER);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    EXPECT_NE(style & WS_HSCROLL, 0);
    EXPECT_NE(style & WS_VSCROLL, 0);
    EXPECT_EQ(PlaceOf(button), (Bounds{88, 32, 161, 81}));
}

// The user's close box: the window goes, and for the main window the
// application is told to end (see ApplicationEnd).
TEST_F(MainWindow, CloseBoxClosesWithoutAsking)
{
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    const BoxWatcher watcher;
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(watcher.Boxes().empty());
}

// A registry value that holds no path (a number) leaves the connection
// without a definitions file: the path is empty, and a press shows that
// nothing was found there, before anything is opened.
TEST(MainWindowDefinitions, AConnectionsValueThatHoldsNoPathReadsAsNotFound)
{
    const RegisteredDefinitions definitions("[Tavlin]\nDriverName=Interbase\n", "");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Borland\\DBExpress", 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    const DWORD number = 1;
    RegSetValueExA(key, "Connection Registry File", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                   sizeof number);
    RegCloseKey(key);

    TFormEmptyTrigger form;
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    const BoxWatcher watcher;
    PressKey(VK_SPACE);
    const std::vector<BoxWatcher::Box> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Driver/Connection Registry File '' not found.");
}

}  // namespace
