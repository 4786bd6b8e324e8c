#include "ui/Form.h"

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ClientArea.h"
#include "ui/DisplayText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

TForm::TForm() : scroller_(new QScrollArea(this)), client_(new ClientArea)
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

TForm::~TForm() = default;

void TForm::SetBounds(int left, int top, int width, int height)
{
    bounds_ = QRect(left, top, width, height);
    ApplyBounds();
}

void TForm::ApplyBounds()
{
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    move(bounds_.topLeft());
    resize(bounds_.width() - frame.left() - frame.right(), bounds_.height() - frame.top() - frame.bottom());
}

void TForm::showEvent(QShowEvent* event)
{
    // The frame is known from the first showing on; after that the window's
    // place and size are the user's.
    if (!framed_ && bounds_.isValid()) {
        framed_ = true;
        ApplyBounds();
    }
    QWidget::showEvent(event);
}

bool TForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && focusWidget() == nullptr) {
        if (QWidget* first = FirstInTabOrder())
            first->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QWidget::event(event);
}

QWidget* TForm::FirstInTabOrder() const
{
    TButton* first = nullptr;
    for (QObject* child : client_->children()) {
        auto* button = dynamic_cast<TButton*>(child);
        if (button != nullptr && button->isEnabled() && !button->isHidden() &&
            (first == nullptr || button->TabOrder() < first->TabOrder()))
            first = button;
    }
    return first;
}

void TForm::SetCaption(std::string_view caption)
{
    setWindowTitle(DisplayText(caption));
}

std::string TForm::Caption() const
{
    return windowTitle().toLocal8Bit().toStdString();
}

void TForm::SetColor(QPalette::ColorRole systemColour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(systemColour));
    setPalette(palette);
    setAutoFillBackground(true);
}

QWidget& TForm::Client()
{
    return *client_;
}

void TForm::Close()
{
    close();
}

void TForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (Application != nullptr && Application->MainForm() == this)
        Application->Dispatch([] { Application->Terminate(); });
}
