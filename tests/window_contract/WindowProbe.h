#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class TButton;
class TForm;

// What the contract tests do to the window system and read back from it, as
// a user and the window system itself would: one implementation per backend
// over the window system's own calls and objects, never over what
// the window layer says of itself. The Qt probe is tests/window/
// QtWindowProbe.cpp, the Windows one tests/window_win32/Win32WindowProbe.cpp.
// Every call is made on the program's thread unless it says it may be made
// while a box is open (from a BoxProbe's whileOpen, which runs on a thread
// of its own on some window systems).

// A place and size on the screen or in a client area, in pixels.
struct ProbeBounds {
    int left;
    int top;
    int width;
    int height;
    bool operator==(const ProbeBounds&) const = default;
};

inline void PrintTo(const ProbeBounds& b, std::ostream* out)
{
    *out << b.left << ',' << b.top << ' ' << b.width << 'x' << b.height;
}

// ---- The message loop ----

// Runs `action` once from the message loop that runs `milliseconds` from
// now, or later.
void RunAfter(int milliseconds, std::function<void()> action);

// Runs `action` once from the message loop that runs next.
inline void RunSoon(std::function<void()> action)
{
    RunAfter(0, std::move(action));
}

// Runs `action` once from the first turn of a message loop (a box's own
// loop too) at which `ready` holds.
inline void RunOnceReady(std::function<bool()> ready, std::function<void()> action)
{
    RunSoon([ready = std::move(ready), action = std::move(action)]() mutable {
        if (ready())
            action();
        else
            RunOnceReady(std::move(ready), std::move(action));
    });
}

// Delivers what waits for the thread, as the application's loop does.
void DeliverWaiting();

// Delivers what comes until `condition` holds; whether it came to hold
// within a few seconds (the window system's answers come when they come).
bool DeliverUntil(const std::function<bool()>& condition);

// ---- Windows ----

// Shows `form` and makes it the active window, as a user's click on it
// would; a fatal test failure when it does not become active.
void ShowActive(TForm& form);
// Shows `form` without activating it.
void ShowInactive(TForm& form);
// Takes `form` out of sight, as code of the program may.
void HideWindow(TForm& form);
// Disables `form`, as code of the program may.
void DisableWindow(TForm& form);

// May be called while a box is open.
bool IsShown(const TForm& form);
bool IsActive(const TForm& form);
// Whether the window takes the user's input: it is enabled, and no modal
// window of the program blocks it. May be called while a box is open.
bool TakesInput(const TForm& form);

// The window's outer frame on the screen, as the window system has it.
ProbeBounds OuterBoundsOf(const TForm& form);
// Sizes the window so that its client area, without scroll bars, is
// `width` x `height`.
void SetClientRoom(TForm& form, int width, int height);

struct ScrollBars {
    bool horizontal;
    bool vertical;
    bool operator==(const ScrollBars&) const = default;
};
ScrollBars ScrollBarsOf(const TForm& form);

inline void PrintTo(const ScrollBars& bars, std::ostream* out)
{
    *out << (bars.horizontal ? "a horizontal bar" : "no horizontal bar") << ", "
         << (bars.vertical ? "a vertical bar" : "no vertical bar");
}

// Whether the window's picture at the point `x`, `y` of its client area
// has the system's button-face colour.
bool IsButtonFaceAt(const TForm& form, int x, int y);

// ---- Controls ----

// The control's place in its form's client area, as scrolled.
ProbeBounds PlaceOf(const TButton& button);
bool HasFocus(const TButton& button);
bool IsEnabled(const TButton& button);
// The height in pixels of the characters of the font the control draws
// with, without the room above them.
int FontPixelHeight(const TButton& button);
void DisableControl(TButton& button);
void HideControl(TButton& button);

// Gives `button` the mouse capture, as a press held on it does.
void HoldCapture(TButton& button);
// Whether any window of the program holds the mouse capture. May be called
// while a box is open.
bool CaptureHeld();

// Tells, whenever asked later, whether the control of `button` still
// exists on the window system's side.
std::function<bool()> ControlExistsCheck(const TButton& button);

// ---- Input as the user gives it, stamped with the window system's clock ----

enum class Key { Space, Return, KeypadEnter, Escape, F1, Tab };

// Gives the input in a later millisecond than anything before it and returns
// once it has been delivered: keys to the window with the focus, a click to
// the middle of the control.
void PressKey(Key key);
void Click(const TButton& button);

// Gives the input now, to be delivered when the thread's loop takes it (a
// handler running now: after it has returned).
void GiveKey(Key key);
void GiveClick(const TButton& button);

// A click made by code, no input the user gave: at once, or when the
// thread's loop takes it.
void ClickByCode(const TButton& button);
void GiveClickByCode(const TButton& button);

// ---- Requests from outside the program ----

// A way the user asks the application's main window to close with one
// gesture, given now and taken when the thread's loop takes it.
struct CloseGesture {
    const char* name;
    std::function<void(TForm& mainForm)> give;
};
std::vector<CloseGesture> CloseGestures();

// A way the system tells the program that the user's session ends. May be
// given while a box is open; the main form may be gone once it has been.
struct SessionEnd {
    const char* name;
    std::function<void(TForm& mainForm)> give;
};
std::vector<SessionEnd> SessionEnds();

// ---- Message boxes ----

// What a message box showed.
struct SeenBox {
    std::string caption;
    std::string text;  // as the program's text: bytes in the system's code page
    bool stopIcon;
    std::vector<std::string> buttons;  // their captions, without accelerator marks
    bool owned;                        // a window of the program owns it
};

// Notes the message boxes that the program's thread opens while it lives
// and answers each as a user would, with OK: `whileOpen` runs first, while
// the box is open. Unless told to answer, a box is left to close by itself.
// Made while the application object lives: some window systems watch for
// boxes from the application's own loop.
class BoxProbe {
public:
    explicit BoxProbe(std::function<void()> whileOpen = {}, bool answer = true);
    ~BoxProbe();

    BoxProbe(const BoxProbe&) = delete;
    BoxProbe& operator=(const BoxProbe&) = delete;

    std::vector<SeenBox> Boxes() const;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};
