#pragma once

#include "ui/NotifyEvent.h"

#include <memory>
#include <string>
#include <string_view>

class ButtonBackend;
class TForm;

// A push button in a form's client area.
//
// A left click, Space, or Enter while the button has the focus each fire
// OnClick once. A button that has the focus acts as the window's default
// button (Enter presses it) and is drawn with the default frame; Escape and
// F1 do nothing. The button keeps its place and size when the form is
// resized. A button is destroyed before its form.
//
// The control itself is the backend's, behind ButtonBackend
// (ui/ButtonBackend.h).
class TButton : public TObject {
public:
    explicit TButton(TForm& owner);
    ~TButton() override;

    // In pixels from the top-left corner of the form's client area.
    void SetBounds(int left, int top, int width, int height);

    void SetCaption(std::string_view caption);
    std::string Caption() const;

    // The button's place in the form's tab order, from 0 (the default). The
    // focus goes from control to control in this order, and activating the
    // form gives the focus to the first.
    void SetTabOrder(int order);
    int TabOrder() const;

    TNotifyEvent OnClick;

    // Fires OnClick once, through the application's Dispatch, as a press of
    // the control does: the backend calls it for each press.
    void Click();

    // The window system's side of the button, for the backend and its tests.
    ButtonBackend& Backend() const { return *backend_; }

private:
    // The form ends its controls first when it is destroyed.
    friend class TForm;

    // Ends the control on the window system's side (see TForm::DestroyControls).
    void DestroyControl();

    TForm& owner_;
    std::unique_ptr<ButtonBackend> backend_;
};
