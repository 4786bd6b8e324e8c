#pragma once

#include "ui/FormBackend.h"
#include "ui/win32/ObjectWindow.h"

#include <windows.h>

#include <memory>
#include <type_traits>
#include <vector>

class TForm;

// A control's notification (WM_COMMAND) as its form sends it back to the
// control, which knows what the notification means.
inline constexpr UINT kReflectedCommand = WM_APP + 1;

// A close request (the close box, Alt+F4) that the user gave while a handler
// held the thread, posted to the form once the handler has returned: it is
// carried out then, or, when a failure box is open by then, once the box has
// been dismissed.
inline constexpr UINT kHeldCloseRequest = WM_APP + 2;

// A form's window: a top-level window of the application's form class, whose
// client area holds the form's controls at their designed places.
//
// The client area scrolls: when it is smaller than the extent of the
// controls, scroll bars appear (SetScrollInfo) and scrolling moves the
// controls (ScrollWindowEx), which keep their sizes. The window keeps the
// controls' tab order in their order among its child windows, which is the
// order the dialog manager moves the focus in.
class Win32FormBackend final : public ObjectWindow, public FormBackend {
public:
    explicit Win32FormBackend(TForm& owner);
    ~Win32FormBackend();

    // Windows places and sizes a window by its outer frame, as the form is
    // designed, so the bounds apply as they are; read with GetWindowRect.
    void SetBounds(const WindowBounds& bounds) override;
    WindowBounds Bounds() const override;
    void SetCaption(std::string_view caption) override;
    std::string Caption() const override;
    void SetColor(TColor colour) override;
    void SetFont(std::string_view name, int pixelHeight, TColor colour) override;
    // Hides the window and tells the form. Never refused.
    void Close() override;
    void Hide() override;

    // The controls, child windows of this window, from their creation (which
    // gives them the form's font and the tab order 0) to their destruction.
    void AddControl(HWND control);
    void RemoveControl(HWND control);
    // Places a control at `bounds` in the client area as designed, that is
    // with nothing scrolled.
    void PlaceControl(HWND control, const RECT& bounds);
    void SetTabOrder(HWND control, int order);
    int TabOrderOf(HWND control) const;

private:
    struct FontDeleter {
        void operator()(HFONT font) const { DeleteObject(font); }
    };
    using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

    struct Control {
        HWND window;
        RECT bounds;  // as designed, in the client area with nothing scrolled
        int tabOrder;
    };

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    HFONT Font() const;
    Control* Find(HWND control);
    const Control* Find(HWND control) const;
    void ArrangeTabOrder();
    HWND FirstInTabOrder() const;
    void RememberFocus();
    void RestoreFocus();
    void UpdateScrollBars();
    void Scroll(int bar, WORD request);
    void ScrollTo(int x, int y);

    TForm& owner_;
    std::vector<Control> controls_;  // in the order they were created
    int nextControlId_;
    int backgroundColour_ = COLOR_BTNFACE;  // a system colour
    int textColour_ = COLOR_WINDOWTEXT;
    OwnedFont font_;
    // The control that had the focus when the window was last deactivated.
    HWND focusBefore_ = nullptr;
    POINT scrolled_{0, 0};
    // A held close request came while a box kept the window disabled.
    bool closeHeld_ = false;
};
