#include "ui/qt/FittingMessageBox.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <cmath>

void FittingMessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    FitIntoScreen();
}

bool FittingMessageBox::event(QEvent* event)
{
    // QMessageBox sizes itself to its label again at each layout request;
    // once the text is in the view, the box keeps its size.
    if (textInView_ && event->type() == QEvent::LayoutRequest)
        return QDialog::event(event);
    return QMessageBox::event(event);
}

void FittingMessageBox::FitIntoScreen()
{
    QLabel* const label = TextLabel();
    if (label == nullptr || screen() == nullptr)
        return;
    const QRect available = screen()->availableGeometry();
    // The frame the window system reports once the window exists; a window
    // manager that frames windows only after they are mapped adds its frame
    // around the box.
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const QSize room = available.size().shrunkBy(frame);
    layout()->activate();
    const bool wordCutOff = layout()->totalMinimumSize().width() > width();
    if (width() <= room.width() && height() <= room.height() && !wordCutOff)
        return;

    auto* view = new QTextEdit(this);
    view->setPlainText(text());
    view->setReadOnly(true);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Drawn as the label's text is: no frame, on the box's background. The
    // keyboard stays with OK, as in any message box.
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->setAutoFillBackground(false);
    view->setFocusPolicy(Qt::NoFocus);
    // The label stays, unseen, as what QMessageBox::text() reads. The
    // layout hands back the item that held it, which is ours to delete.
    delete layout()->replaceWidget(label, view);
    label->hide();
    view->show();
    textInView_ = true;

    // First as tall as the box may be and wide enough for the scroll bar
    // beside lines as long as the label's, which lays the text out at the
    // view's width; then no taller than the text needs.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    QSize box(std::min(width() + scrollBar, room.width()), room.height());
    setFixedSize(box);
    layout()->activate();
    const int textHeight = static_cast<int>(std::ceil(view->document()->size().height()));
    box.rheight() -= std::max(0, view->viewport()->height() - textHeight);
    setFixedSize(box);

    QRect placed(QPoint(), box.grownBy(frame));
    placed.moveCenter(available.center());
    move(placed.topLeft());
}

QLabel* FittingMessageBox::TextLabel() const
{
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->text() == text())
            return label;
    }
    return nullptr;
}
