#pragma once

#include <QMargins>
#include <QMessageBox>

#include <optional>

class QLabel;
class QTextEdit;

// The window system's standard message box, which sizes itself to its text:
// one label, at most as wide as the screen, as tall as its lines. A text of
// many lines would make it taller than the screen, with OK out of sight, and
// a word wider than the screen would be cut off at its edge.
//
// So when the box, with the frame that the window manager puts around it
// (its title bar and borders), does not fit into the available area of its
// screen (the screen less taskbars and docks), its text goes into a view
// that scrolls and breaks a word that does not fit a line wherever it must,
// and the box is made no larger than that area and centred on it. A text
// that fits is shown as the standard box shows it. text() is the whole text
// either way.
class FittingMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The frame around the box: the window system's report of it. An X11
    // window manager frames a window only once it is shown, and until it
    // has, the box takes the frame of another window of the program that it
    // has framed, as it frames them alike.
    QMargins Frame() const;
    void FitIntoScreen(const QMargins& frame);
    // Moves the box, frame and all, back into the available area where the
    // window manager placed it partly outside.
    void KeepOnScreen();
    void MoveTextIntoView(QLabel& label);
    QLabel* TextLabel() const;

    // Set once the text has moved from the label into the view.
    QTextEdit* view_ = nullptr;
    // The box's width wanted with the text in the view: the label's lines
    // beside the scroll bar.
    int viewWidth_ = 0;
    // The frame the box was last fitted for.
    std::optional<QMargins> fittedFor_;
};
