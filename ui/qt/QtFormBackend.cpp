// The form's window on Qt: a top-level QWidget whose client area scrolls.
#include "ui/qt/QtFormBackend.h"

#include "ui/Form.h"
#include "ui/WindowFrame.h"
#include "ui/qt/ClientArea.h"
#include "ui/qt/DisplayText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

namespace {

QColor SystemColour(TColor colour)
{
    switch (colour) {
    case clBtnFace:
        return QApplication::palette().color(QPalette::Button);
    case clWindowText:
        return QApplication::palette().color(QPalette::WindowText);
    }
    return {};
}

void SetRoleColour(QWidget& widget, QPalette::ColorRole role, TColor colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, SystemColour(colour));
    widget.setPalette(palette);
}

}  // namespace

std::unique_ptr<FormBackend> MakeFormBackend(TForm& owner)
{
    return std::make_unique<QtFormBackend>(owner);
}

QtFormBackend::QtFormBackend(TForm& owner) : owner_(owner), scroller_(new QScrollArea(this)), client_(new ClientArea)
{
    // A sizeable frame with a title bar, system menu, minimise and maximise boxes.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    // The scroll area only scrolls: it takes no focus, so that activating the
    // window gives the focus to the first control, and draws no frame of its own.
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(client_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller_);
}

void QtFormBackend::SetBounds(const WindowBounds& bounds)
{
    bounds_ = QRect(bounds.left, bounds.top, bounds.width, bounds.height);
    ApplyBounds();
}

WindowBounds QtFormBackend::Bounds() const
{
    const QRect frame = frameGeometry();
    return {frame.left(), frame.top(), frame.width(), frame.height()};
}

void QtFormBackend::ApplyBounds()
{
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const Extent client =
        ClientExtent({bounds_.width(), bounds_.height()}, {frame.left(), frame.top(), frame.right(), frame.bottom()});
    move(bounds_.topLeft());
    resize(client.width, client.height);
}

void QtFormBackend::showEvent(QShowEvent* event)
{
    // The frame is known from the first showing on; after that the window's
    // place and size are the user's.
    if (!framed_ && bounds_.isValid()) {
        framed_ = true;
        ApplyBounds();
    }
    QWidget::showEvent(event);
}

bool QtFormBackend::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && focusWidget() == nullptr) {
        if (QWidget* first = client_->FirstInTabOrder())
            first->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QWidget::event(event);
}

void QtFormBackend::closeEvent(QCloseEvent* event)
{
    event->accept();
    owner_.WindowClosed();
}

void QtFormBackend::SetCaption(std::string_view caption)
{
    setWindowTitle(DisplayText(caption));
}

std::string QtFormBackend::Caption() const
{
    return ProgramText(windowTitle());
}

void QtFormBackend::SetColor(TColor colour)
{
    SetRoleColour(*this, QPalette::Window, colour);
    setAutoFillBackground(true);
}

void QtFormBackend::SetFont(std::string_view name, int pixelHeight, TColor colour)
{
    // fontconfig puts a face of the style hint's kind in place of a face it
    // does not have; the designs this layer serves are in sans-serif faces.
    QFont font(DisplayText(name));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    setFont(font);
    SetRoleColour(*this, QPalette::WindowText, colour);
}

void QtFormBackend::Close()
{
    close();
}

void QtFormBackend::Hide()
{
    hide();
}
