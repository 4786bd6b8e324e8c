// The program's main window on Windows: the window and the button as
// Windows has them (styles, owner, font, default button), and the connection
// definitions as the registry gives them. Every press fails at once (the
// driver library cannot be loaded), so no run gets as far as a database.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/FrmEmptyTrigger.h"
#include "tests/window_contract/WindowProbe.h"
#include "tests/window_win32/BoxWatcher.h"
#include "tests/window_win32/Messages.h"
#include "tests/window_win32/RegisteredDefinitions.h"
#include "ui/Application.h"
#include "ui/win32/Win32ApplicationBackend.h"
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
};

// The window's frame, owner and font as designed; its place, colours and
// the button's place are the contract's (tests/window_contract).
TEST_F(MainWindow, OpensAsDesignedWithTheWindowsOfWindows)
{
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    const LONG frame = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & frame, frame);
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    // No taskbar entry of its own: the application window's stands for it.
    EXPECT_EQ(GetWindow(window, GW_OWNER), Win32ApplicationOf(*Application).Window());
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);

    // The button's kind.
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
}

// The button that has the focus is the dialog manager's default button,
// which Enter presses, and is drawn as such.
TEST_F(MainWindow, TheButtonWithTheFocusIsTheDefault)
{
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    ASSERT_EQ(GetFocus(), button);
    EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    const LRESULT defaultId = SendMessageA(window, DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
    EXPECT_EQ(LOWORD(defaultId), GetDlgCtrlID(button));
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
