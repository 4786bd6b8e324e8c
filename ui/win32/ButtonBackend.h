#pragma once

#include <windows.h>

class FormBackend;
class TButton;

// A button's control: a BUTTON window, a push button in a form's client area.
//
// Its window procedure stands in front of the BUTTON class's own: a click
// (which the form sends back to the button as kReflectedCommand) runs the
// button's OnClick through the application's Dispatch, and while the button
// has the focus it is the window's default button, drawn with the default
// frame, as in a Windows dialog.
class ButtonBackend {
public:
    ButtonBackend(TButton& owner, FormBackend& form);
    ~ButtonBackend();

    ButtonBackend(const ButtonBackend&) = delete;
    ButtonBackend& operator=(const ButtonBackend&) = delete;

    HWND Window() const { return window_; }
    FormBackend& Form() const { return form_; }

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    TButton& owner_;
    FormBackend& form_;
    HWND window_;
    WNDPROC buttonProcedure_;  // the BUTTON class's own
};
