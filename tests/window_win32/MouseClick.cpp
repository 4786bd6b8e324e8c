#include "tests/window_win32/MouseClick.h"

namespace {

// A coordinate on the 0-65535 scale that absolute mouse input takes over
// the whole desktop, for a pixel `offset` from the desktop's first pixel.
LONG Normalized(int offset, int extent)
{
    // The pixel's middle, so that the system's rounding back lands on it.
    return static_cast<LONG>((2LL * offset + 1) * 65536 / (2LL * extent));
}

}  // namespace

void SendLeftClickAt(POINT point)
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    INPUT input[2] = {};
    for (INPUT& event : input) {
        event.type = INPUT_MOUSE;
        event.mi.dx = Normalized(point.x - left, width);
        event.mi.dy = Normalized(point.y - top, height);
        event.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    }
    input[0].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}
