#include "tests/window_win32/BoxWatcher.h"

#include "ui/win32/WindowText.h"

#include <chrono>

namespace {

// The class of the system's dialog boxes, message boxes among them.
const char* const kDialogClass = "#32770";

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Notes in `found` (an HWND) the first shown dialog box among the windows
// enumerated, and ends the enumeration there.
BOOL CALLBACK NoteOpenBox(HWND window, LPARAM found)
{
    if (!IsWindowVisible(window) || ClassOf(window) != kDialogClass)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

GUITHREADINFO GuiStateOf(DWORD thread)
{
    GUITHREADINFO state{};
    state.cbSize = sizeof state;
    GetGUIThreadInfo(thread, &state);
    return state;
}

BoxWatcher::BoxWatcher(std::function<void(HWND)> whileOpen, bool answer)
    : uiThread_(GetCurrentThreadId()), whileOpen_(std::move(whileOpen)), answer_(answer), thread_([this] { Watch(); })
{
}

BoxWatcher::~BoxWatcher()
{
    stop_ = true;
    thread_.join();
}

std::vector<BoxWatcher::Box> BoxWatcher::Boxes() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
}

void BoxWatcher::Watch()
{
    while (!stop_) {
        if (const HWND box = OpenBox()) {
            Answer(box);
            // Each box once: wait until the one answered has gone.
            while (IsWindow(box) && !stop_)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

HWND BoxWatcher::OpenBox() const
{
    HWND found = nullptr;
    EnumThreadWindows(uiThread_, NoteOpenBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

void BoxWatcher::Answer(HWND box)
{
    Box seen{WindowText(box), {}, nullptr, {}, GetWindow(box, GW_OWNER)};
    HWND ok = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        const std::string kind = ClassOf(child);
        if (kind == "Button") {
            seen.buttons.push_back(WindowText(child));
            if (GetDlgCtrlID(child) == IDOK)
                ok = child;
        } else if (kind == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            seen.icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        } else if (kind == "Static") {
            seen.text = WindowText(child);
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        boxes_.push_back(seen);
    }
    if (whileOpen_)
        whileOpen_(box);
    if (!answer_)
        return;
    // Posted, as the box's button would send it: a command, no input that
    // could be taken for input given while a handler ran.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(ok != nullptr ? IDOK : IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(ok));
}
