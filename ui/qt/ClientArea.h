#pragma once

#include <QWidget>

#include <vector>

// A form's client area: the parent of the form's controls, which sit at their
// designed places in it. It asks for at least the extent of its controls, so
// that the scroll area around it shows scroll bars when the window is
// smaller than that, while the controls keep their places and sizes. It also
// keeps its controls' tab order.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;

    QSize minimumSizeHint() const override;

    // A control's place in the tab order; 0 until set.
    void SetTabOrder(QWidget& control, int order);
    static int TabOrderOf(const QWidget& control);

    // The control to take the focus when the form is activated: the first in
    // tab order that is enabled and not hidden. Null when there is none.
    QWidget* FirstInTabOrder() const;

private:
    // The controls in the order they were created.
    std::vector<QWidget*> Controls() const;
};
