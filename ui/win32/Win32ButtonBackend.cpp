// The button's control on Windows: a BUTTON control in the form's client
// area.
#include "ui/win32/Win32ButtonBackend.h"

#include "ui/Button.h"
#include "ui/win32/SystemError.h"
#include "ui/win32/Win32FormBackend.h"
#include "ui/win32/WindowText.h"

#include <string>

std::unique_ptr<ButtonBackend> MakeButtonBackend(TButton& owner, FormBackend& form)
{
    return std::make_unique<Win32ButtonBackend>(owner, static_cast<Win32FormBackend&>(form));
}

Win32ButtonBackend::Win32ButtonBackend(TButton& owner, Win32FormBackend& form)
    : owner_(owner), form_(form),
      window_(CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                              form.Window(), nullptr, GetModuleHandleA(nullptr), nullptr))
{
    if (window_ == nullptr)
        ThrowSystemError("CreateWindowEx");
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    buttonProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32ButtonBackend::WindowProcedure)));
    form_.AddControl(window_);
}

Win32ButtonBackend::~Win32ButtonBackend()
{
    // A form destroys its controls' windows with its own; the button's
    // window may be gone already.
    if (window_ != nullptr)
        DestroyWindow(window_);
}

LRESULT CALLBACK Win32ButtonBackend::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<Win32ButtonBackend*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    const WNDPROC buttonProcedure = self->buttonProcedure_;
    switch (message) {
    case kReflectedCommand:
        // The handler may destroy the button; nothing of it is touched afterwards.
        if (HIWORD(wParam) == BN_CLICKED)
            self->owner_.Click();
        return 0;
    case WM_SETFOCUS:
        SendMessageA(window, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        break;
    case WM_KILLFOCUS:
        SendMessageA(window, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        break;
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

void Win32ButtonBackend::SetBounds(int left, int top, int width, int height)
{
    form_.PlaceControl(window_, {left, top, left + width, top + height});
}

void Win32ButtonBackend::SetCaption(std::string_view caption)
{
    SetWindowTextA(window_, std::string(caption).c_str());
}

std::string Win32ButtonBackend::Caption() const
{
    return WindowText(window_);
}

void Win32ButtonBackend::SetTabOrder(int order)
{
    form_.SetTabOrder(window_, order);
}

int Win32ButtonBackend::TabOrder() const
{
    return form_.TabOrderOf(window_);
}
