// The application object's side on Windows: the application window, the
// forms' window class and the message loop.
#include "ui/win32/Win32ApplicationBackend.h"

#include "ui/Form.h"
#include "ui/win32/SystemError.h"
#include "ui/win32/Win32FormBackend.h"

#include <string_view>
#include <utility>
#include <vector>

namespace {

// The program links its icon in as this icon resource; a program without one
// keeps the system's default icon.
const char* const kProgramIconResource = "MAINICON";

const char* const kApplicationClassName = "TApplication";
const char* const kFormClassName = "TForm";

// Posted to the application window when it has been activated (from the
// taskbar, by task switching): the activation goes on to the window of the
// application that was last active, a form or a failure box.
constexpr UINT kActivateLastPopup = WM_APP + 3;

// The dialog class of the system's message boxes.
const char* const kDialogClassName = "#32770";

// Input that can press a control: mouse buttons, in the client area or on
// the frame (the close box), and keys. Pointer movement and the wheel start
// nothing and are left alone; characters are made from keys that were let
// through.
bool IsPressingInput(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_NCMBUTTONDBLCLK:
    case WM_NCXBUTTONDOWN:
    case WM_NCXBUTTONUP:
    case WM_NCXBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// Pressing input that asks the window to close: a press on the close box,
// a double click on the system menu's icon, Alt+F4.
bool IsCloseRequest(const MSG& message)
{
    const bool altDown = (message.lParam & (1 << 29)) != 0;
    switch (message.message) {
    case WM_NCLBUTTONDOWN:
        return message.wParam == HTCLOSE;
    case WM_NCLBUTTONDBLCLK:
        return message.wParam == HTSYSMENU;
    case WM_SYSKEYDOWN:
        return message.wParam == VK_F4 && altDown;
    default:
        return false;
    }
}

// Closes `window` when it is a message box, as its OK button would.
BOOL CALLBACK CloseMessageBox(HWND window, LPARAM)
{
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::string_view(className) == kDialogClassName)
        EndDialog(window, IDOK);
    return TRUE;
}

}  // namespace

std::unique_ptr<ApplicationBackend> MakeApplicationBackend(TApplication& application, char* /*programName*/)
{
    return std::make_unique<Win32ApplicationBackend>(application);
}

Win32ApplicationBackend::Win32ApplicationBackend(TApplication& application)
    : application_(application), instance_(GetModuleHandleA(nullptr))
{
    HICON icon = LoadIconA(instance_, kProgramIconResource);
    if (icon == nullptr)
        icon = LoadIconA(nullptr, IDI_APPLICATION);

    WNDCLASSEXA applicationClass{};
    applicationClass.cbSize = sizeof applicationClass;
    applicationClass.lpfnWndProc = ObjectWindow::WindowProcedure;
    applicationClass.hInstance = instance_;
    // The taskbar entry shows this icon.
    applicationClass.hIcon = icon;
    applicationClass.lpszClassName = kApplicationClassName;
    applicationClass_ = RegisterClassExA(&applicationClass);
    if (applicationClass_ == 0)
        ThrowSystemError("RegisterClassEx");

    WNDCLASSEXA formClass{};
    formClass.cbSize = sizeof formClass;
    formClass.lpfnWndProc = ObjectWindow::WindowProcedure;
    formClass.hInstance = instance_;
    // Windows takes the small icon of the title bar from the same resource.
    formClass.hIcon = icon;
    formClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    formClass.lpszClassName = kFormClassName;
    formClass_ = RegisterClassExA(&formClass);
    if (formClass_ == 0) {
        UnregisterClassA(MAKEINTATOM(applicationClass_), instance_);
        ThrowSystemError("RegisterClassEx");
    }

    // A pop-up window is made with the size asked for, none here; its title
    // bar and system menu give the taskbar entry its caption and menu, and
    // the minimise box lets the entry minimise the application. With no size
    // it covers nothing (a window system that cannot show an empty window
    // shows a single point, in the middle of the screen).
    const DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
    CreateWindowExA(0, MAKEINTATOM(applicationClass_), application.Title().c_str(), style,
                    GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr,
                    instance_, static_cast<ObjectWindow*>(this));
    if (window_ == nullptr) {
        UnregisterClassA(MAKEINTATOM(formClass_), instance_);
        UnregisterClassA(MAKEINTATOM(applicationClass_), instance_);
        ThrowSystemError("CreateWindowEx");
    }
}

Win32ApplicationBackend::~Win32ApplicationBackend()
{
    if (window_ != nullptr)
        DestroyWindow(window_);
    UnregisterClassA(MAKEINTATOM(formClass_), instance_);
    UnregisterClassA(MAKEINTATOM(applicationClass_), instance_);
}

LRESULT Win32ApplicationBackend::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // The taskbar's Close: the main form closes, as its own close box
        // closes it (and is refused like it while a box is open).
        if (const HWND mainForm = MainFormWindow())
            SendMessageA(mainForm, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            Minimize();
            return 0;
        }
        if ((wParam & 0xFFF0) == SC_RESTORE && IsIconic(window_)) {
            // The forms come back with the application, as they went.
            const LRESULT result = DefWindowProcA(window_, message, wParam, lParam);
            ShowOwnedPopups(window_, TRUE);
            PostMessageA(window_, kActivateLastPopup, 0, 0);
            return result;
        }
        return DefWindowProcA(window_, message, wParam, lParam);
    case WM_ACTIVATE:
        // The window that stands for the application takes no input itself.
        if (LOWORD(wParam) != WA_INACTIVE)
            PostMessageA(window_, kActivateLastPopup, 0, 0);
        return 0;
    case kActivateLastPopup: {
        // Still active, not minimised: the window of the application that
        // was last active (a form, or the box that keeps it disabled), or
        // else the main form, takes the activation.
        if (GetActiveWindow() != window_ || IsIconic(window_))
            return 0;
        for (const HWND candidate : {GetLastActivePopup(window_), MainFormWindow()}) {
            if (candidate != nullptr && candidate != window_ && IsWindowVisible(candidate) &&
                IsWindowEnabled(candidate)) {
                SetActiveWindow(candidate);
                break;
            }
        }
        return 0;
    }
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION:
        return SessionMessage(message, wParam);
    default:
        return DefWindowProcA(window_, message, wParam, lParam);
    }
}

bool Win32ApplicationBackend::IsForm(HWND window) const
{
    return GetClassLongPtrA(window, GCW_ATOM) == formClass_;
}

HWND Win32ApplicationBackend::FormOf(const MSG& message) const
{
    const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    return root != nullptr && IsForm(root) ? root : nullptr;
}

HWND Win32ApplicationBackend::MainFormWindow() const
{
    const TForm* mainForm = application_.MainForm();
    return mainForm != nullptr ? static_cast<Win32FormBackend&>(mainForm->Backend()).Window() : nullptr;
}

HWND Win32ApplicationBackend::CloseTargetOf(const MSG& message) const
{
    if (message.hwnd != nullptr && message.hwnd == window_)
        return MainFormWindow();
    return FormOf(message);
}

void Win32ApplicationBackend::Deliver(MSG& message)
{
    if (IsPressingInput(message.message) && !staleInput_.Admit(message.time)) {
        Drop(message);
        return;
    }
    const HWND form = FormOf(message);
    if (form != nullptr && IsDialogMessageA(form, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void Win32ApplicationBackend::Drop(const MSG& message)
{
    // The close box and Alt+F4 are the window's own input on Windows, but
    // what they ask is no press of a control: the request is kept.
    if (IsCloseRequest(message) && CloseTargetOf(message) != nullptr)
        HoldCloseRequest(message);
}

void Win32ApplicationBackend::HandlerReturned()
{
    if (sessionEndHeld_) {
        sessionEndHeld_ = false;
        EndSession();
        return;
    }
    staleInput_.RunEnded(GetTickCount());
    // The failure box that may open next runs a message loop of its own,
    // which knows nothing of stale input: an Enter given during the run
    // would close it the moment it opens. Input arrives in the order it was
    // given, so what is stale is at the head of the queue.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_INPUT) && !staleInput_.Admit(message.time)) {
        PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT);
        Drop(message);
    }
    // Close requests that came as messages (the taskbar's Close, another
    // program's WM_CLOSE) would reach the box's loop too, which hands them to
    // a window it keeps disabled: they are held for their forms as well.
    std::vector<MSG> others;
    const auto sort = [this, &others](const MSG& taken, bool closes) {
        if (closes && CloseTargetOf(taken) != nullptr)
            HoldCloseRequest(taken);
        else
            others.push_back(taken);
    };
    while (PeekMessageA(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE))
        sort(message, true);
    while (PeekMessageA(&message, nullptr, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE))
        sort(message, (message.wParam & 0xFFF0) == SC_CLOSE);
    // The rest goes back, in the order it came.
    for (const MSG& other : others)
        PostMessageA(other.hwnd, other.message, other.wParam, other.lParam);
}

void Win32ApplicationBackend::HoldCloseRequest(const MSG& message)
{
    PostMessageA(CloseTargetOf(message), kHeldCloseRequest, 0, 0);
}

LRESULT Win32ApplicationBackend::SessionMessage(UINT message, WPARAM wParam)
{
    if (message == WM_QUERYENDSESSION)
        return TRUE;
    // wParam: whether the session ends (another program may have refused).
    if (wParam == FALSE || sessionEnded_)
        return 0;
    // Only what the run calls can take the message while it runs (code that
    // waits for another process's answer delivers what is sent meanwhile).
    // The forms are not destroyed under its feet: the end waits for it.
    if (application_.HandlerRunning())
        sessionEndHeld_ = true;
    else
        application_.Dispatch([this] { EndSession(); });
    return 0;
}

void Win32ApplicationBackend::EndSession()
{
    sessionEnded_ = true;
    // A box open now waits for a user who has gone; it closes once this
    // message has been answered.
    EnumThreadWindows(GetCurrentThreadId(), CloseMessageBox, 0);
    application_.EndSession();
    PostQuitMessage(0);
}

void Win32ApplicationBackend::Initialize()
{
    // Nothing to ready: the loop ends on the quit request only, never
    // because the last window went out of sight.
}

void Win32ApplicationBackend::Run(FormBackend* mainForm)
{
    if (mainForm != nullptr)
        ShowMainForm(static_cast<Win32FormBackend&>(*mainForm).Window());
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        Deliver(message);
}

void Win32ApplicationBackend::PostQuitRequest()
{
    PostQuitMessage(0);
}

void Win32ApplicationBackend::ShowMainForm(HWND form)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const int asked = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWNORMAL;
    // The start state is the application's: a program started minimised is
    // a minimised taskbar entry, its form out of sight until it is restored.
    // Windows may put the start state in place of a first plain showing
    // (SW_SHOWNORMAL, SW_SHOWDEFAULT); neither window is shown so, and each
    // gets what it is given.
    if (asked == SW_MINIMIZE || asked == SW_SHOWMINIMIZED || asked == SW_SHOWMINNOACTIVE || asked == SW_FORCEMINIMIZE) {
        ShowWindow(window_, SW_SHOWMINNOACTIVE);
        ShowWindow(form, SW_SHOWNOACTIVATE);
        ShowOwnedPopups(window_, FALSE);
        return;
    }
    ShowWindow(window_, SW_SHOWNA);
    ShowWindow(form, asked == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
    // A program the user has just started is the one to take the keyboard.
    SetForegroundWindow(form);
}

void Win32ApplicationBackend::Minimize()
{
    // Windows minimises a window without hiding the windows it owns; those
    // go out of sight as the application does.
    ShowWindow(window_, SW_MINIMIZE);
    ShowOwnedPopups(window_, FALSE);
}
