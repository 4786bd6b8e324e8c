#pragma once

#include <memory>
#include <string>
#include <string_view>

class FormBackend;
class TButton;

// The window system's side of a button, its control: each backend
// implements it, and the compiler holds it to every call here.
//
// A left click, Space, or Enter while the control has the focus calls its
// button's Click once. While it has the focus the control is the window's
// default button, drawn as such.
class ButtonBackend {
public:
    virtual ~ButtonBackend() = default;

    ButtonBackend(const ButtonBackend&) = delete;
    ButtonBackend& operator=(const ButtonBackend&) = delete;

    // In pixels from the top-left corner of the client area, nothing scrolled.
    virtual void SetBounds(int left, int top, int width, int height) = 0;

    // Texts are the program's: bytes in the system's code page.
    virtual void SetCaption(std::string_view caption) = 0;
    virtual std::string Caption() const = 0;

    // See TButton::SetTabOrder.
    virtual void SetTabOrder(int order) = 0;
    virtual int TabOrder() const = 0;

protected:
    ButtonBackend() = default;
};

// Made by the backend: the control of `owner` in the client area of `form`,
// the window of the button's form.
std::unique_ptr<ButtonBackend> MakeButtonBackend(TButton& owner, FormBackend& form);
