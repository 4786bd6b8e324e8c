// The form on Qt: a top-level QWidget whose client area scrolls.
#include "ui/Form.h"

#include "ui/WindowFrame.h"
#include "ui/qt/ClientArea.h"
#include "ui/qt/DisplayText.h"
#include "ui/qt/FormBackend.h"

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

FormBackend::FormBackend(const TForm& owner) : owner_(owner), scroller_(new QScrollArea(this)), client_(new ClientArea)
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

void FormBackend::SetBounds(const QRect& outer)
{
    bounds_ = outer;
    ApplyBounds();
}

void FormBackend::ApplyBounds()
{
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const Extent client =
        ClientExtent({bounds_.width(), bounds_.height()}, {frame.left(), frame.top(), frame.right(), frame.bottom()});
    move(bounds_.topLeft());
    resize(client.width, client.height);
}

void FormBackend::showEvent(QShowEvent* event)
{
    // The frame is known from the first showing on; after that the window's
    // place and size are the user's.
    if (!framed_ && bounds_.isValid()) {
        framed_ = true;
        ApplyBounds();
    }
    QWidget::showEvent(event);
}

bool FormBackend::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && focusWidget() == nullptr) {
        if (QWidget* first = client_->FirstInTabOrder())
            first->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QWidget::event(event);
}

void FormBackend::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (owner_.closed_)
        owner_.closed_();
}

TForm::TForm() : backend_(std::make_unique<FormBackend>(*this))
{
}

TForm::~TForm() = default;

void TForm::SetBounds(int left, int top, int width, int height)
{
    backend_->SetBounds(QRect(left, top, width, height));
}

int TForm::Left() const
{
    return backend_->frameGeometry().left();
}

int TForm::Top() const
{
    return backend_->frameGeometry().top();
}

int TForm::Width() const
{
    return backend_->frameGeometry().width();
}

int TForm::Height() const
{
    return backend_->frameGeometry().height();
}

void TForm::SetCaption(std::string_view caption)
{
    backend_->setWindowTitle(DisplayText(caption));
}

std::string TForm::Caption() const
{
    return ProgramText(backend_->windowTitle());
}

void TForm::SetColor(TColor colour)
{
    SetRoleColour(*backend_, QPalette::Window, colour);
    backend_->setAutoFillBackground(true);
}

void TForm::SetFont(std::string_view name, int pixelHeight, TColor colour)
{
    // fontconfig puts a face of the style hint's kind in place of a face it
    // does not have; the designs this layer serves are in sans-serif faces.
    QFont font(DisplayText(name));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    backend_->setFont(font);
    SetRoleColour(*backend_, QPalette::WindowText, colour);
}

void TForm::Close()
{
    backend_->close();
}
