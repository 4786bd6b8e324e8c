#pragma once

#include <QWidget>

// A form's client area: the parent of the form's controls, which sit at their
// designed places in it. It asks for at least the extent of its controls, so
// that the scroll area around it shows scroll bars when the window is
// smaller than that, while the controls keep their places and sizes.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;

    QSize minimumSizeHint() const override;
};
