// The button on Windows: a BUTTON control in the form's client area.
#include "ui/Button.h"

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/win32/ApplicationBackend.h"
#include "ui/win32/ButtonBackend.h"
#include "ui/win32/FormBackend.h"
#include "ui/win32/SystemError.h"
#include "ui/win32/WindowText.h"

#include <string>

ButtonBackend::ButtonBackend(TButton& owner, FormBackend& form)
    : owner_(owner), form_(form),
      window_(CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                              form.Window(), nullptr, GetModuleHandleA(nullptr), nullptr))
{
    if (window_ == nullptr)
        ThrowSystemError("CreateWindowEx");
    // Set before the procedure is swapped below: WindowProcedure reads this pointer for each
    // message and uses it without a null check.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    buttonProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ButtonBackend::WindowProcedure)));
    form_.AddControl(window_);
}

ButtonBackend::~ButtonBackend()
{
    // A form destroys its controls' windows with its own; the button's
    // window may be gone already.
    if (window_ != nullptr)
        DestroyWindow(window_);
}

LRESULT CALLBACK ButtonBackend::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<ButtonBackend*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    const WNDPROC buttonProcedure = self->buttonProcedure_;
    switch (message) {
    case kReflectedCommand:
        if (HIWORD(wParam) == BN_CLICKED) {
            // The handler may destroy the button; nothing of it is touched afterwards.
            TButton& button = self->owner_;
            Application->Dispatch([&button] {
                const ApplicationBackend::HandlerRun run(ApplicationBackend::Of(*Application));
                if (button.OnClick)
                    button.OnClick(&button);
            });
        }
        return 0;
    // BM_SETSTYLE goes to this same window, so it comes back through this procedure and the
    // default case passes it on; TRUE asks for a redraw.
    case WM_SETFOCUS:
        SendMessageA(window, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        break;
    case WM_KILLFOCUS:
        SendMessageA(window, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        break;
    // The last message a window gets, whether its parent or the destructor destroys it. Clearing
    // window_ keeps the destructor from destroying the window a second time; the message itself
    // still goes on to the BUTTON procedure below.
    case WM_NCDESTROY:
        self->form_.RemoveControl(window);
        self->window_ = nullptr;
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buttonProcedure));
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return CallWindowProcA(buttonProcedure, window, message, wParam, lParam);
}

TButton::TButton(TForm& owner) : owner_(owner), backend_(std::make_unique<ButtonBackend>(*this, owner.Backend()))
{
    // Listed only once the control exists: if creating it throws, the form keeps no pointer to a
    // button that was never made.
    owner_.controls_.push_back(this);
}

TButton::~TButton()
{
    std::erase(owner_.controls_, this);
}

// Leaves the button in the form's list until the destructor takes it out. The setters and getters
// use backend_ unchecked, so none may be called afterwards.
void TButton::DestroyControl()
{
    backend_.reset();
}

void TButton::SetBounds(int left, int top, int width, int height)
{
    // PlaceControl is given edges, not a size: left 10, top 20, width 75 and height 25 become {10,
    // 20, 85, 45}.
    backend_->Form().PlaceControl(backend_->Window(), {left, top, left + width, top + height});
}

void TButton::SetCaption(std::string_view caption)
{
    // A string_view need not end in a null character, so a terminated copy is made for the call.
    SetWindowTextA(backend_->Window(), std::string(caption).c_str());
}

std::string TButton::Caption() const
{
    return WindowText(backend_->Window());
}

void TButton::SetTabOrder(int order)
{
    backend_->Form().SetTabOrder(backend_->Window(), order);
}

int TButton::TabOrder() const
{
    return backend_->Form().TabOrderOf(backend_->Window());
}
