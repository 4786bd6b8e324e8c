#pragma once

#include "ui/FormBackend.h"

#include <QRect>
#include <QWidget>

class ClientArea;
class QScrollArea;

// A form's window: a top-level widget filled by a scroll area, which holds
// the client area, the parent of the form's controls.
class QtFormBackend final : public QWidget, public FormBackend {
public:
    explicit QtFormBackend(TForm& owner);

    // Qt places a window by its frame but sizes it by its client area, so the
    // client area is given the outer size less the frame that the window
    // system reports when the window is first shown. A window manager that
    // frames the window only after that (as X11 window managers do) adds its
    // frame around the client area instead.
    void SetBounds(const WindowBounds& bounds) override;
    WindowBounds Bounds() const override;
    void SetCaption(std::string_view caption) override;
    std::string Caption() const override;
    void SetColor(TColor colour) override;
    void SetFont(std::string_view name, int pixelHeight, TColor colour) override;
    void Close() override;
    void Hide() override;

    ClientArea& Client() const { return *client_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyBounds();

    TForm& owner_;
    QRect bounds_;
    bool framed_ = false;
    QScrollArea* scroller_;
    ClientArea* client_;
};
