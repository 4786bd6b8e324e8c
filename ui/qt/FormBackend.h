#pragma once

#include <QRect>
#include <QWidget>

class ClientArea;
class QScrollArea;
class TForm;

// A form's window: a top-level widget filled by a scroll area, which holds
// the client area, the parent of the form's controls.
class FormBackend : public QWidget {
public:
    explicit FormBackend(const TForm& owner);

    // Qt places a window by its frame but sizes it by its client area, so the
    // client area is given the outer size less the frame that the window
    // system reports when the window is first shown. A window manager that
    // frames the window only after that (as X11 window managers do) adds its
    // frame around the client area instead.
    void SetBounds(const QRect& outer);

    ClientArea& Client() const { return *client_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyBounds();

    const TForm& owner_;
    QRect bounds_;
    bool framed_ = false;
    QScrollArea* scroller_;
    ClientArea* client_;
};
