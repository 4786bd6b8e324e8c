#pragma once

#include "ui/ButtonBackend.h"
#include "ui/qt/ClientArea.h"

#include <QPushButton>

// A button's control: a push button in a form's client area that, like the
// buttons of a Windows dialog, is the default button while it has the focus.
class QtButtonBackend final : public QPushButton, public ButtonBackend {
public:
    QtButtonBackend(TButton& owner, ClientArea& client);

    void SetBounds(int left, int top, int width, int height) override;
    void SetCaption(std::string_view caption) override;
    std::string Caption() const override;
    void SetTabOrder(int order) override;
    int TabOrder() const override;

private:
    ClientArea& client_;
};
