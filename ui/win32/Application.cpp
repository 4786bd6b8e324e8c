// The application object on Windows: its members that the window system
// decides, the forms' window class and the message loop.
#include "ui/Application.h"

#include "platform/ProgramPath.h"
#include "ui/ApplicationTitle.h"
#include "ui/Form.h"
#include "ui/win32/ApplicationBackend.h"
#include "ui/win32/FormBackend.h"
#include "ui/win32/SystemError.h"

#include <utility>
#include <vector>

namespace {

// The program links its icon in as this icon resource; a program without one
// keeps the system's default icon.
const char* const kProgramIconResource = "MAINICON";

const char* const kFormClassName = "TForm";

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

}  // namespace

ApplicationBackend::ApplicationBackend(TApplication& application)
    : application_(application), instance_(GetModuleHandleA(nullptr))
{
    HICON icon = LoadIconA(instance_, kProgramIconResource);
    if (icon == nullptr)
        icon = LoadIconA(nullptr, IDI_APPLICATION);

    WNDCLASSEXA formClass{};
    formClass.cbSize = sizeof formClass;
    formClass.lpfnWndProc = FormBackend::WindowProcedure;
    formClass.hInstance = instance_;
    // Windows takes the small icon of the title bar from the same resource.
    formClass.hIcon = icon;
    formClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    formClass.lpszClassName = kFormClassName;
    formClass_ = RegisterClassExA(&formClass);
    if (formClass_ == 0)
        ThrowSystemError("RegisterClassEx");
}

ApplicationBackend::~ApplicationBackend()
{
    UnregisterClassA(MAKEINTATOM(formClass_), instance_);
}

bool ApplicationBackend::IsForm(HWND window) const
{
    return GetClassLongPtrA(window, GCW_ATOM) == formClass_;
}

void ApplicationBackend::RunMessageLoop()
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        Deliver(message);
}

HWND ApplicationBackend::FormOf(const MSG& message) const
{
    const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    return root != nullptr && IsForm(root) ? root : nullptr;
}

void ApplicationBackend::Deliver(MSG& message)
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

void ApplicationBackend::Drop(const MSG& message)
{
    // The close box and Alt+F4 are the window's own input on Windows, but
    // what they ask is no press of a control: the request is kept.
    if (IsCloseRequest(message) && FormOf(message) != nullptr)
        HoldCloseRequest(message);
}

void ApplicationBackend::HandlerReturned()
{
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
        if (closes && FormOf(taken) != nullptr)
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

void ApplicationBackend::HoldCloseRequest(const MSG& message)
{
    PostMessageA(FormOf(message), kHeldCloseRequest, 0, 0);
}

void ApplicationBackend::EndSession()
{
    // Windows may end the process as soon as its windows have answered, so
    // the shutdown (which closes the database connection) runs first.
    application_.terminated_ = true;
    DestroyForms();
    PostQuitMessage(0);
}

void ApplicationBackend::DestroyForms()
{
    auto& forms = application_.forms_;
    while (!forms.empty()) {
        std::unique_ptr<TForm> form = std::move(forms.back());
        forms.pop_back();
        ShowWindow(form->Backend().Window(), SW_HIDE);
        form->DestroyControls();
        form.reset();
    }
    application_.mainForm_ = nullptr;
}

TApplication::TApplication(int& /*argc*/, char** /*argv*/)
    : backend_(std::make_unique<ApplicationBackend>(*this)), title_(ApplicationTitle(platform::ProgramFilePath()))
{
    Application = this;
}

TApplication::~TApplication()
{
    backend_->DestroyForms();
    Application = nullptr;
}

void TApplication::Initialize()
{
    // Nothing to ready: the loop ends on the quit request only, never
    // because the last window went out of sight.
}

void TApplication::Run()
{
    if (mainForm_ != nullptr) {
        const HWND window = mainForm_->Backend().Window();
        // As the program was asked to start (normal, minimised, ...).
        ShowWindow(window, SW_SHOWDEFAULT);
        // A program the user has just started is the one to take the keyboard.
        SetForegroundWindow(window);
    }
    backend_->RunMessageLoop();
    terminated_ = true;
}

void TApplication::Terminate()
{
    PostQuitMessage(0);
}

void TApplication::HandlerReturned()
{
    backend_->HandlerReturned();
}

bool TApplication::SessionEnding() const
{
    // Windows tells of the log-on's end by WM_ENDSESSION, a message that a
    // handler holding the thread never takes; once it is taken the forms are
    // gone (see ApplicationBackend::EndSession).
    return false;
}
