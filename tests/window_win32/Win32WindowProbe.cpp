// The window probe on Windows: windows read back through the Windows API,
// input given through the system's input queue, which stamps it, and boxes
// answered from a thread of their own.
#include "tests/window_contract/WindowProbe.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <utility>

#include "tests/window_win32/BoxWatcher.h"
#include "tests/window_win32/Messages.h"
#include "ui/Application.h"
#include "ui/win32/Win32ApplicationBackend.h"
#include "ui/win32/WindowOf.h"

namespace {

// The program's thread, whose state the probe reads while a box keeps it
// in the box's loop.
const DWORD programThread = GetCurrentThreadId();

std::map<UINT_PTR, std::function<void()>>& Timed()
{
    static std::map<UINT_PTR, std::function<void()>> actions;
    return actions;
}

// Called from whichever loop on this thread dispatches the timer's message, a box's own loop
// included. A Windows timer repeats, so it is killed before the action, which may itself run a
// loop in which it would fire again.
void CALLBACK RunAction(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    // Taking the entry out first lets the action call RunAfter, even if Windows reuses the id,
    // while the extracted node keeps the running function alive. A timer message already queued
    // when the timer was killed finds no entry and does nothing.
    const auto action = Timed().extract(timer);
    if (!action.empty())
        action.mapped()();
}

WORD VirtualKey(Key key)
{
    switch (key) {
    case Key::Space:
        return VK_SPACE;
    case Key::Return:
    case Key::KeypadEnter:
        return VK_RETURN;
    case Key::Escape:
        return VK_ESCAPE;
    case Key::F1:
        return VK_F1;
    case Key::Tab:
        break;
    }
    return VK_TAB;
}

// The keypad's Enter is the extended Return key.
bool IsExtended(Key key)
{
    return key == Key::KeypadEnter;
}

}  // namespace

void RunAfter(int milliseconds, std::function<void()> action)
{
    // Without a window, SetTimer ignores the 0 and returns a new id, which becomes the key. The
    // timer cannot fire before its action is stored, since its message is delivered only when this
    // thread next takes messages.
    Timed()[SetTimer(nullptr, 0, static_cast<UINT>(milliseconds), RunAction)] = std::move(action);
}

void DeliverWaiting()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // For the loop it was meant for.
            PostQuitMessage(static_cast<int>(message.wParam));
            // Going on would take the reposted WM_QUIT again at once, and this loop would never
            // end.
            return;
        }
        Win32ApplicationOf(*Application).Deliver(message);
    }
}

bool DeliverUntil(const std::function<bool()>& condition)
{
    const DWORD start = GetTickCount();
    for (;;) {
        DeliverWaiting();
        if (condition())
            return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000100 it gives 0x200, 512 ms.
        if (GetTickCount() - start > 5000)
            return false;
        // Wakes early for a new message. The 10 ms limit is for conditions that change without
        // one, such as a value set by another thread.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void ShowActive(TForm& form)
{
    const HWND window = Win32WindowOf(form);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    // The foreground window is the whole system's, the active window this thread's, and input
    // needs both. A failed assertion leaves only this function, so a test must check for it with
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(DeliverUntil([window] { return GetForegroundWindow() == window && GetActiveWindow() == window; }));
}

void ShowInactive(TForm& form)
{
    ShowWindow(Win32WindowOf(form), SW_SHOWNOACTIVATE);
}

void HideWindow(TForm& form)
{
    ShowWindow(Win32WindowOf(form), SW_HIDE);
}

void DisableWindow(TForm& form)
{
    EnableWindow(Win32WindowOf(form), FALSE);
}

bool IsShown(const TForm& form)
{
    return IsWindowVisible(Win32WindowOf(form)) != FALSE;
}

bool IsActive(const TForm& form)
{
    // Asks about the program's thread by id, because a box's callback runs on the watcher's
    // thread, where GetActiveWindow would answer for that thread instead.
    return GuiStateOf(programThread).hwndActive == Win32WindowOf(form);
}

bool TakesInput(const TForm& form)
{
    // A modal window disables the windows it blocks.
    return IsWindowEnabled(Win32WindowOf(form)) != FALSE;
}

ProbeBounds OuterBoundsOf(const TForm& form)
{
    RECT outer;
    GetWindowRect(Win32WindowOf(form), &outer);
    return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

void SetClientRoom(TForm& form, int width, int height)
{
    const HWND window = Win32WindowOf(form);
    RECT outer{0, 0, width, height};
    // Grows the client rectangle outwards, so left and top turn negative and the size must be
    // taken as differences. With a 4 pixel frame and a 20 pixel caption, 200 x 100 becomes {-4,
    // -24, 204, 104}, which is 208 x 128. Scroll bars get no extra room.
    AdjustWindowRectEx(&outer, GetWindowLongA(window, GWL_STYLE), FALSE, GetWindowLongA(window, GWL_EXSTYLE));
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

ScrollBars ScrollBarsOf(const TForm& form)
{
    const LONG style = GetWindowLongA(Win32WindowOf(form), GWL_STYLE);
    return {(style & WS_HSCROLL) != 0, (style & WS_VSCROLL) != 0};
}

bool IsButtonFaceAt(const TForm& form, int x, int y)
{
    const HWND window = Win32WindowOf(form);
    // Paints whatever is still pending, so that the pixel read is the current one. A point outside
    // the visible client area reads as CLR_INVALID, which equals no system colour.
    UpdateWindow(window);
    const HDC client = GetDC(window);
    const COLORREF colour = GetPixel(client, x, y);
    ReleaseDC(window, client);
    return colour == GetSysColor(COLOR_BTNFACE);
}

ProbeBounds PlaceOf(const TButton& button)
{
    // The control's window in its parent's, the form's, client area.
    const HWND control = Win32WindowOf(button);
    RECT place;
    GetWindowRect(control, &place);
    // Converts the rectangle as two corner points from screen to client coordinates. With the
    // client area's origin at 100, 130, a button at 110, 140 to 210, 170 gives {10, 10, 100, 30}.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}

bool HasFocus(const TButton& button)
{
    return GuiStateOf(programThread).hwndFocus == Win32WindowOf(button);
}

bool IsEnabled(const TButton& button)
{
    // Tells the button's own state only: on a form that a box has disabled, the button still
    // counts as enabled.
    return IsWindowEnabled(Win32WindowOf(button)) != FALSE;
}

int FontPixelHeight(const TButton& button)
{
    const HWND control = Win32WindowOf(button);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    const HDC dc = GetDC(control);
    const HGDIOBJ before = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, before);
    ReleaseDC(control, dc);
    // The height without internal leading is what a negative lfHeight asks for: a 13 pixel cell
    // with 2 of leading gives 11.
    return metrics.tmHeight - metrics.tmInternalLeading;
}

void DisableControl(TButton& button)
{
    EnableWindow(Win32WindowOf(button), FALSE);
}

void HideControl(TButton& button)
{
    ShowWindow(Win32WindowOf(button), SW_HIDE);
}

void HoldCapture(TButton& button)
{
    SetCapture(Win32WindowOf(button));
}

bool CaptureHeld()
{
    return GuiStateOf(programThread).hwndCapture != nullptr;
}

std::function<bool()> ControlExistsCheck(const TButton& button)
{
    // The handle is taken now and the button not captured, so the check can still be called after
    // the button object is gone.
    const HWND control = Win32WindowOf(button);
    return [control] { return IsWindow(control) != FALSE; };
}

void PressKey(Key key)
{
    PressKey(VirtualKey(key), IsExtended(key));
}

void Click(const TButton& button)
{
    Click(Win32WindowOf(button));
}

void GiveKey(Key key)
{
    // Only queues the key, unlike PressKey, which returns after delivery. This makes it fit for
    // use inside a handler or from another thread.
    SendKey(VirtualKey(key), IsExtended(key));
}

void GiveClick(const TButton& button)
{
    SendClick(Win32WindowOf(button));
}

void ClickByCode(const TButton& button)
{
    // Returns after the click has been handled, whereas the posted one in GiveClickByCode waits
    // for the thread's loop.
    SendMessageA(Win32WindowOf(button), BM_CLICK, 0, 0);
}

void GiveClickByCode(const TButton& button)
{
    PostMessageA(Win32WindowOf(button), BM_CLICK, 0, 0);
}

std::vector<CloseGesture> CloseGestures()
{
    // Each gesture only queues its input or message, so the caller must deliver messages before
    // looking for an effect.
    return {
        {"close box", [](TForm& mainForm) { SendCloseBoxClick(Win32WindowOf(mainForm)); }},
        {"Alt+F4", [](TForm&) { SendAltF4(); }},
        // As the taskbar asks, of the application window, whose entry it is.
        {"the taskbar's Close",
         [](TForm&) { PostMessageA(Win32ApplicationOf(*Application).Window(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
        // As a task manager asks.
        {"another program's request", [](TForm& mainForm) { PostMessageA(Win32WindowOf(mainForm), WM_CLOSE, 0, 0); }},
    };
}

std::vector<SessionEnd> SessionEnds()
{
    // As Windows tells the end of the log-on: it asks, then tells the end
    // for certain, and waits for each answer.
    return {{"the end of the log-on", [](TForm& mainForm) {
                 const HWND window = Win32WindowOf(mainForm);
                 // The answer is not looked at: the second message follows whatever the window
                 // replies. Both are sent, so their handling is over when the call returns.
                 SendMessageA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
                 SendMessageA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
             }}};
}

struct BoxProbe::Watch {
    Watch(std::function<void()> whileOpen, bool answer)
        : watcher(
              [whileOpen = std::move(whileOpen)](HWND) {
                  // Calling an empty std::function would throw, here on the watcher's thread, so a
                  // probe without a callback skips it.
                  if (whileOpen)
                      whileOpen();
              },
              answer)
    {
    }

    BoxWatcher watcher;
};

BoxProbe::BoxProbe(std::function<void()> whileOpen, bool answer)
    : watch_(std::make_unique<Watch>(std::move(whileOpen), answer))
{
}

// Defined here, where Watch is complete, because unique_ptr needs the full type to delete it.
BoxProbe::~BoxProbe() = default;

std::vector<SeenBox> BoxProbe::Boxes() const
{
    std::vector<SeenBox> boxes;
    // The stock error icon is shared, so loading it again gives the same handle and comparing
    // handles is enough.
    for (const BoxWatcher::Box& box : watch_->watcher.Boxes())
        boxes.push_back(
            {box.caption, box.text, box.icon == LoadIconA(nullptr, IDI_HAND), box.buttons, box.owner != nullptr});
    return boxes;
}
