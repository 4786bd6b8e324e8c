#pragma once

#include <QMessageBox>

class QLabel;

// The window system's standard message box, which sizes itself to its text:
// one label, at most as wide as the screen, as tall as its lines. A text of
// many lines would make it taller than the screen, with OK out of sight, and
// a word wider than the screen would be cut off at its edge.
//
// So when the box does not fit into the available area of its screen (the
// screen less taskbars and docks), its text goes into a view that scrolls
// and breaks a word that does not fit a line wherever it must, and the box
// is made no larger than that area and centred on it. A text that fits is
// shown as the standard box shows it. text() is the whole text either way.
class FittingMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FitIntoScreen();
    QLabel* TextLabel() const;

    bool textInView_ = false;
};
