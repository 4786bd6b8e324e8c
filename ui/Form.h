#pragma once

#include "ui/Graphics.h"
#include "ui/NotifyEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FormBackend;
class TButton;

// A top-level window that holds controls at fixed places in its client area.
//
// The client area scrolls: when the window is smaller than the extent of its
// controls, scroll bars appear and the controls keep their places and sizes.
// When the form is activated and none of its controls has the focus, the
// first control in tab order gets it. Closing the form (Close, or the
// window's close box) is never refused; for the application's main form it
// tells the application to terminate.
//
// The window itself is the backend's, behind FormBackend (ui/FormBackend.h).
class TForm : public TObject {
public:
    TForm();
    ~TForm() override;

    // Position of the outer frame's top-left corner and the outer size, frame
    // included. A window system may tell the frame only once the window is
    // shown; the bounds are then applied again, once.
    void SetBounds(int left, int top, int width, int height);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    void SetCaption(std::string_view caption);
    std::string Caption() const;

    // The background: one of the system's colours.
    void SetColor(TColor colour);

    // The font of the form and its controls: a face by name, `pixelHeight`
    // pixels high, regular, in one of the system's colours. Where the window
    // system has no such face, a sans-serif face of that height stands in.
    void SetFont(std::string_view name, int pixelHeight, TColor colour);

    // Asks the form to close; returns at once.
    void Close();

    // For the backend: the window has closed (Close, or the window system's
    // close request). Does what closing does besides hiding the window.
    void WindowClosed();

    // Destroys the form's controls on the window system's side, the first
    // step of destroying the form: as a window takes its child windows with
    // it, the controls end before the form's other components, whatever order
    // those were made in (the main window's query and connection). The
    // application calls it when it destroys a form; the controls take no
    // input afterwards and are not to be used again.
    void DestroyControls();

    // The window system's side of the form, for the backend and its tests.
    FormBackend& Backend() const { return *backend_; }

private:
    // The application tells its main form what closing does; a button
    // enters itself among its form's controls.
    friend class TApplication;
    friend class TButton;

    std::unique_ptr<FormBackend> backend_;
    // The controls made on the form, in the order they were made.
    std::vector<TButton*> controls_;
    // What closing the form does besides hiding it. The application sets it
    // for its main form, whose closing ends the application.
    std::function<void()> closed_;
};
