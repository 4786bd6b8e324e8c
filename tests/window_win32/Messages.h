#pragma once

#include <windows.h>

#include <functional>

class TForm;

// Delivers every message waiting for this thread, as the application's
// message loop does (stale input dropped, keys through the dialog manager).
void DeliverWaiting();

// Delivers messages as they arrive until `condition` holds. Whether it
// came to hold: the window system's answers (activation, a window's
// showing) come asynchronously, and one that never comes fails the test
// after a few seconds instead of leaving it waiting.
bool DeliverUntil(const std::function<bool()>& condition);

// Runs `action` once from the message loop that runs next, as a zero-delay
// timer of the thread.
void RunSoon(std::function<void()> action);

// Shows `form` and brings it to the front, active, as a user's click on it
// would; a fatal test failure when it does not become active.
void ShowActive(TForm& form);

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
