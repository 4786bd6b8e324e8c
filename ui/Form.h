#pragma once

#include <QPalette>
#include <QRect>
#include <QWidget>

#include <string>
#include <string_view>

class ClientArea;
class QScrollArea;

// A top-level window that holds controls at fixed places in its client area.
//
// The client area scrolls: when the window is smaller than the extent of its
// controls, scroll bars appear and the controls keep their places and sizes.
// When the form is activated and none of its controls has the focus, the
// first control in tab order gets it. Closing the form (Close, or the
// window's close box) is never refused; for the application's main form it
// tells the application to terminate.
class TForm : public QWidget {
public:
    TForm();
    ~TForm() override;

    // Position of the outer frame's top-left corner and the outer size, frame
    // included. Qt places a window by its frame but sizes it by its client
    // area, so the client area is given the outer size less the frame that
    // the window system reports when the window is first shown. A window
    // manager that frames the window only after that (as X11 window managers
    // do) adds its frame around the client area instead.
    void SetBounds(int left, int top, int width, int height);
    int Left() const { return frameGeometry().left(); }
    int Top() const { return frameGeometry().top(); }
    int Width() const { return frameGeometry().width(); }
    int Height() const { return frameGeometry().height(); }

    void SetCaption(std::string_view caption);
    std::string Caption() const;

    // The background: one of the system's colours.
    void SetColor(QPalette::ColorRole systemColour);

    // The parent of the form's controls.
    QWidget& Client();

    // Asks the form to close; returns at once.
    void Close();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyBounds();
    QWidget* FirstInTabOrder() const;

    QRect bounds_;
    bool framed_ = false;
    QScrollArea* scroller_;
    ClientArea* client_;
};
