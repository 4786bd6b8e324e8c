#pragma once

#include "ui/qt/ClientArea.h"

#include <QPushButton>

// A button's control: a push button in a form's client area that, like the
// buttons of a Windows dialog, is the default button while it has the focus.
class ButtonBackend : public QPushButton {
public:
    explicit ButtonBackend(ClientArea& client) : QPushButton(&client), client_(client) { setAutoDefault(true); }

    ClientArea& Client() const { return client_; }

private:
    ClientArea& client_;
};
