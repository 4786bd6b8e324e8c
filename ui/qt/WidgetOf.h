#pragma once

#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/qt/ButtonBackend.h"
#include "ui/qt/FormBackend.h"

// The Qt widgets behind the window layer's objects, for the backend's own
// code and for tests that look at the widgets themselves.
inline QWidget& QtWidgetOf(const TForm& form)
{
    return form.Backend();
}

inline QPushButton& QtWidgetOf(const TButton& button)
{
    return button.Backend();
}
