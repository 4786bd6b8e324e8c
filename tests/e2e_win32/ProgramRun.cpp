/*
 * Starts the program as a separate process and drives it from outside through its windows: it
 * finds them by the process's first thread, reads their texts by message, and clicks or posts to
 * them. Nothing tells the test when a window appears, so the waits poll every 20 ms, and they also
 * stop once the process has ended, so a program that dies early does not hang the test. Boxes met
 * while waiting for the exit code are answered and kept.
 */
#include "tests/e2e_win32/ProgramRun.h"

#include "tests/fixtures/FixtureError.h"
#include "tests/window_win32/MouseClick.h"

namespace {

// The caption the program gives its main window, and its button's.
const char* const kMainWindowCaption = "FormEmptyTrigger";
const char* const kButtonCaption = "Empty Trigger";
// The class of the system's dialog boxes, message boxes among them.
const char* const kDialogClass = "#32770";

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// A window's text through WM_GETTEXT, which the system carries across
// processes (on Windows, GetWindowText reads no other program's controls).
std::string TextOf(HWND window)
{
    // The buffer has one character more than the length for the terminating null, and the resize
    // cuts it off again: "OK" has length 2, gets 3 characters, and 2 are reported copied.
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

// Returning TRUE keeps the enumeration going; FALSE would end it after the first window.
BOOL CALLBACK NoteWindow(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The top-level windows of a thread.
std::vector<HWND> WindowsOf(DWORD thread)
{
    std::vector<HWND> windows;
    EnumThreadWindows(thread, NoteWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The shown top-level windows of a thread.
std::vector<HWND> ShownWindowsOf(DWORD thread)
{
    std::vector<HWND> windows = WindowsOf(thread);
    std::erase_if(windows, [](HWND window) { return !IsWindowVisible(window); });
    return windows;
}

ProgramRun::Box Read(HWND box)
{
    ProgramRun::Box seen{box, TextOf(box), {}, {}};
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        const std::string kind = ClassOf(child);
        // A message box's icon is a Static control too, so it is left out by its style; otherwise
        // its text could replace the message. Buttons are listed in the order of the child
        // windows.
        if (kind == "Button")
            seen.buttons.push_back(TextOf(child));
        else if (kind == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
            seen.text = TextOf(child);
    }
    return seen;
}

void Pause()
{
    Sleep(20);
}

}  // namespace

ProgramRun::ProgramRun(const std::string& programPath, std::optional<WORD> showCommand)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (showCommand) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = *showCommand;
    }
    // The quotes keep a path with spaces together as the program's first argument.
    std::string commandLine = "\"" + programPath + "\"";
    if (!CreateProcessA(programPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_))
        throw FixtureError("cannot start " + programPath + " (error " + std::to_string(GetLastError()) + ")");
}

ProgramRun::~ProgramRun()
{
    if (Running()) {
        TerminateProcess(process_.hProcess, 99);
        // TerminateProcess returns before the process is gone; waiting here means its files are no
        // longer in use when a folder that outlives this object is cleared.
        WaitForSingleObject(process_.hProcess, INFINITE);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

bool ProgramRun::Running() const
{
    // A timeout of zero only asks for the state: the handle is signalled once the process has
    // ended.
    return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

HWND ProgramRun::MainWindow()
{
    // The window found is remembered, so later calls return at once, even after it has closed.
    // Null means that the program ended before showing it.
    while (main_ == nullptr && Running()) {
        for (HWND window : ShownWindowsOf(process_.dwThreadId)) {
            if (TextOf(window) == kMainWindowCaption)
                main_ = window;
        }
        if (main_ == nullptr)
            Pause();
    }
    return main_;
}

HWND ProgramRun::WindowCaptioned(const std::string& caption) const
{
    for (;;) {
        // Hidden windows count here, unlike in MainWindow, so a window can be found before it is
        // shown.
        for (HWND window : WindowsOf(process_.dwThreadId)) {
            if (TextOf(window) == caption)
                return window;
        }
        if (!Running())
            return nullptr;
        Pause();
    }
}

void ProgramRun::ClickButton()
{
    const HWND button = FindWindowExA(MainWindow(), nullptr, "Button", kButtonCaption);
    if (button == nullptr)
        throw FixtureError("the main window has no button");
    RECT bounds;
    GetWindowRect(button, &bounds);
    // The click goes to the button's centre in screen coordinates: edges at 100 and 180 give 140.
    SendLeftClickAt({(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
}

std::optional<HWND> ProgramRun::OpenBox() const
{
    for (HWND window : ShownWindowsOf(process_.dwThreadId)) {
        if (ClassOf(window) == kDialogClass)
            return window;
    }
    return std::nullopt;
}

std::optional<ProgramRun::Box> ProgramRun::WaitForBox()
{
    while (Running()) {
        if (const std::optional<HWND> box = OpenBox())
            return Read(*box);
        Pause();
    }
    return std::nullopt;
}

void ProgramRun::PressOk(const Box& box)
{
    const HWND ok = GetDlgItem(box.window, IDOK);
    // Posted, as the button itself sends it when clicked.
    PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    // Waiting until the box is gone keeps the next search for an open box from finding the same
    // one again.
    while (IsWindow(box.window) && Running())
        Pause();
}

bool ProgramRun::WaitUntilEnabled(HWND window)
{
    while (!IsWindowEnabled(window) && Running())
        Pause();
    return IsWindowEnabled(window);
}

bool ProgramRun::WaitFor(HANDLE event) const
{
    // When both are signalled, the wait reports the lower index, so the event wins over the
    // program's end; false then means that the program ended without it.
    const HANDLE either[] = {event, process_.hProcess};
    return WaitForMultipleObjects(2, either, FALSE, INFINITE) == WAIT_OBJECT_0;
}

// Waits for the end, answering each box on the way so that none can hold the program open. The
// main window is closed only after such a box, and only if MainWindow has found it before; without
// a box the program has to end by itself.
int ProgramRun::ExitCode()
{
    while (Running()) {
        if (const std::optional<HWND> box = OpenBox()) {
            late_.push_back(Read(*box));
            PressOk(late_.back());
            // A failure leaves the window open, where the user closes it.
            if (main_ != nullptr && WaitUntilEnabled(main_))
                PostMessageA(main_, WM_CLOSE, 0, 0);
        }
        Pause();
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
}
