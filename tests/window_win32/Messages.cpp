#include "tests/window_win32/Messages.h"

#include <gtest/gtest.h>

#include "tests/window_contract/WindowProbe.h"
#include "tests/window_win32/MouseClick.h"

#include <functional>

namespace {

// A key that nothing uses: pressed after some input, it tells when the
// thread has taken that input off its queue, which it does in the order the
// input was given.
constexpr WORD kMarkerKey = VK_F24;

// How often the thread has taken the marker's release off its queue, by
// whichever loop: the application's, a box's, or the dropping of stale
// input. The key state's toggle bit cannot tell: Wine fills in a thread's
// key state only at its first key.
int markerReleasesTaken = 0;

LRESULT CALLBACK NoteMarker(int code, WPARAM key, LPARAM flags)
{
    const bool released = (flags & 0x80000000) != 0;
    if (code == HC_ACTION && key == kMarkerKey && released)
        ++markerReleasesTaken;
    return CallNextHookEx(nullptr, code, key, flags);
}

// Input is stamped in whole milliseconds, and input stamped in the
// millisecond a run ended counts as given during it: the window cannot tell
// the two apart. Waits until the clock has moved on from now, so that input
// given next is stamped after whatever ran before.
void WaitForTheNextMillisecond()
{
    const DWORD now = GetTickCount();
    while (GetTickCount() == now)
        Sleep(1);
}

// Gives `input` and returns once the thread has taken it off its queue and
// delivered it.
void Give(const std::function<void()>& input)
{
    static const HHOOK hook = SetWindowsHookExA(WH_KEYBOARD, NoteMarker, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    const int before = markerReleasesTaken;
    WaitForTheNextMillisecond();
    input();
    SendKey(kMarkerKey);
    EXPECT_TRUE(DeliverUntil([before] { return markerReleasesTaken > before; }));
}

}  // namespace

void SendKey(WORD virtualKey, bool extended)
{
    INPUT input[2] = {};
    for (INPUT& key : input) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = virtualKey;
        key.ki.dwFlags = extended ? KEYEVENTF_EXTENDEDKEY : 0;
    }
    input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

void SendClick(HWND window)
{
    RECT bounds;
    GetWindowRect(window, &bounds);
    SendLeftClickAt({(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
}

void SendAltF4()
{
    INPUT input[4] = {};
    const WORD keys[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
    for (int i = 0; i < 4; ++i) {
        input[i].type = INPUT_KEYBOARD;
        input[i].ki.wVk = keys[i];
        input[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(4, input, sizeof(INPUT));
}

void SendCloseBoxClick(HWND window)
{
    // The window system draws the frame: the close box is where the window
    // says it is, in the title bar's row, from the right.
    RECT bounds;
    GetWindowRect(window, &bounds);
    const int row = bounds.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    for (int x = bounds.right - 1; x > bounds.left; --x) {
        if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, row)) == HTCLOSE) {
            SendLeftClickAt({x - 2, row});
            return;
        }
    }
    ADD_FAILURE() << "no close box in the title bar";
}

void PressKey(WORD virtualKey, bool extended)
{
    Give([&] { SendKey(virtualKey, extended); });
}

void Click(HWND window)
{
    Give([window] { SendClick(window); });
}
