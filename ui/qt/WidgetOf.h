#pragma once

#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/qt/QtButtonBackend.h"
#include "ui/qt/QtFormBackend.h"

// The Qt widgets behind the window layer's objects, for tests that look at
// the widgets themselves.
inline QWidget& QtWidgetOf(const TForm& form)
{
    return static_cast<QtFormBackend&>(form.Backend());
}

inline QPushButton& QtWidgetOf(const TButton& button)
{
    return static_cast<QtButtonBackend&>(button.Backend());
}
