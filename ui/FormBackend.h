#pragma once

#include "ui/Graphics.h"

#include <memory>
#include <string>
#include <string_view>

class TForm;

// A window's outer frame on the screen: the top-left corner and the size,
// frame included.
struct WindowBounds {
    int left;
    int top;
    int width;
    int height;
};

// The window system's side of a form, its top-level window: each backend
// implements it, and the compiler holds it to every call here.
//
// The window's client area holds the form's controls and scrolls (see
// TForm). When the window is activated and none of its controls has the
// focus, the backend gives it to the control that FirstInTabOrder names.
// When the window has closed, by Close or by the window system's close
// request, the backend calls the form's WindowClosed.
class FormBackend {
public:
    virtual ~FormBackend() = default;

    FormBackend(const FormBackend&) = delete;
    FormBackend& operator=(const FormBackend&) = delete;

    // See TForm::SetBounds.
    virtual void SetBounds(const WindowBounds& bounds) = 0;
    virtual WindowBounds Bounds() const = 0;

    // Texts are the program's: bytes in the system's code page.
    virtual void SetCaption(std::string_view caption) = 0;
    virtual std::string Caption() const = 0;

    virtual void SetColor(TColor colour) = 0;
    virtual void SetFont(std::string_view name, int pixelHeight, TColor colour) = 0;

    // Closes the window: it goes out of sight and stays until the form is
    // destroyed. Never refused.
    virtual void Close() = 0;

    // Takes the window out of sight without closing it: the first step of
    // destroying the form.
    virtual void Hide() = 0;

protected:
    FormBackend() = default;
};

// Made by the backend: the window of `owner`, hidden until shown.
std::unique_ptr<FormBackend> MakeFormBackend(TForm& owner);
