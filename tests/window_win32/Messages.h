#pragma once

#include <windows.h>

// Input by virtual key and window. The message loop's own calls (RunSoon,
// DeliverUntil, ShowActive, ...) and input given to the window layer's
// objects are the window probe's (tests/window_contract/WindowProbe.h).

// Input as a user gives it, through the system's input queue (SendInput),
// which stamps it with the system's time, in a later millisecond than any
// run that ended before the call; returns once this thread has taken it off
// its queue and delivered it. Keys go to the window with the focus, a click
// to the middle of `window`.
void PressKey(WORD virtualKey, bool extended = false);
void Click(HWND window);

// The same input, given from another thread or while a handler runs, to be
// delivered whenever this thread's loop takes it.
void SendKey(WORD virtualKey, bool extended = false);
void SendClick(HWND window);

// The user's two ways to close a window with one gesture: Alt+F4, and a
// click on the close box in the window's frame.
void SendAltF4();
void SendCloseBoxClick(HWND window);
