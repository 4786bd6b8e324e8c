#pragma once

#include "ui/ButtonBackend.h"

#include <windows.h>

class Win32FormBackend;

// A button's control: a BUTTON window, a push button in a form's client area.
//
// Its window procedure stands in front of the BUTTON class's own: a click
// (which the form sends back to the button as kReflectedCommand) calls the
// button's Click, and while the button has the focus it is the window's
// default button, drawn with the default frame, as in a Windows dialog.
class Win32ButtonBackend final : public ButtonBackend {
public:
    Win32ButtonBackend(TButton& owner, Win32FormBackend& form);
    ~Win32ButtonBackend();

    void SetBounds(int left, int top, int width, int height) override;
    void SetCaption(std::string_view caption) override;
    std::string Caption() const override;
    void SetTabOrder(int order) override;
    int TabOrder() const override;

    HWND Window() const { return window_; }

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    TButton& owner_;
    Win32FormBackend& form_;
    HWND window_;
    WNDPROC buttonProcedure_;  // the BUTTON class's own
};
