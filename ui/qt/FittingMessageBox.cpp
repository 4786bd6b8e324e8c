#include "ui/qt/FittingMessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

QMargins ReportedFrame(const QWidget& window)
{
    return window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
}

}  // namespace

void FittingMessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    FitIntoScreen(Frame());
}

bool FittingMessageBox::event(QEvent* event)
{
    // QMessageBox sizes itself to its label again at each layout request;
    // once the text is in the view, the box keeps its size.
    if (view_ != nullptr && event->type() == QEvent::LayoutRequest)
        return QDialog::event(event);
    const bool handled = QMessageBox::event(event);
    // A window manager that frames the box once it is shown moves it into
    // its frame: the box is fitted again for the frame it really got. And
    // it may place the box where it likes (centred on the main window, say),
    // which can put a box that fits the screen partly off it: it is moved
    // back inside.
    if (event->type() == QEvent::Move && fittedFor_.has_value()) {
        const QMargins frame = ReportedFrame(*this);
        if (!frame.isNull() && frame != *fittedFor_)
            FitIntoScreen(frame);
        else
            KeepOnScreen();
    }
    return handled;
}

QMargins FittingMessageBox::Frame() const
{
    const QMargins own = ReportedFrame(*this);
    if (!own.isNull())
        return own;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible()) {
            const QMargins frame = ReportedFrame(*window);
            if (!frame.isNull())
                return frame;
        }
    }
    return own;
}

void FittingMessageBox::FitIntoScreen(const QMargins& frame)
{
    fittedFor_ = frame;
    if (screen() == nullptr)
        return;
    const QRect available = screen()->availableGeometry();
    const QSize room = available.size().shrunkBy(frame);
    if (view_ == nullptr) {
        QLabel* const label = TextLabel();
        if (label == nullptr)
            return;
        layout()->activate();
        const bool wordCutOff = layout()->totalMinimumSize().width() > width();
        if (width() <= room.width() && height() <= room.height() && !wordCutOff)
            return;
        MoveTextIntoView(*label);
    }

    // First as tall as the box may be, which lays the text out at the view's
    // width; then no taller than the text needs.
    QSize box(std::min(viewWidth_, room.width()), room.height());
    setFixedSize(box);
    layout()->activate();
    const int textHeight = static_cast<int>(std::ceil(view_->document()->size().height()));
    box.rheight() -= std::max(0, view_->viewport()->height() - textHeight);
    setFixedSize(box);

    QRect placed(QPoint(), box.grownBy(frame));
    placed.moveCenter(available.center());
    move(placed.topLeft());
}

void FittingMessageBox::KeepOnScreen()
{
    if (screen() == nullptr)
        return;
    const QRect available = screen()->availableGeometry();
    const QRect outer = frameGeometry();
    // Right and bottom edges first, so that a box larger than the area keeps
    // its top-left corner, with the title bar, in sight.
    QPoint shift;
    shift.rx() = std::min(0, available.right() - outer.right());
    shift.ry() = std::min(0, available.bottom() - outer.bottom());
    shift.rx() = std::max(shift.x(), available.left() - outer.left());
    shift.ry() = std::max(shift.y(), available.top() - outer.top());
    if (!shift.isNull())
        move(pos() + shift);
}

void FittingMessageBox::MoveTextIntoView(QLabel& label)
{
    view_ = new QTextEdit(this);
    view_->setPlainText(text());
    view_->setReadOnly(true);
    view_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Drawn as the label's text is: no frame, on the box's background. The
    // keyboard stays with OK, as in any message box.
    view_->setFrameShape(QFrame::NoFrame);
    view_->viewport()->setAutoFillBackground(false);
    view_->setFocusPolicy(Qt::NoFocus);
    // The label stays, unseen, as what QMessageBox::text() reads. The
    // layout hands back the item that held it, which is ours to delete.
    delete layout()->replaceWidget(&label, view_);
    label.hide();
    view_->show();
    // Wide enough for the scroll bar beside lines as long as the label's.
    viewWidth_ = width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
}

QLabel* FittingMessageBox::TextLabel() const
{
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->text() == text())
            return label;
    }
    return nullptr;
}
