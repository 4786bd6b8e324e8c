#include "tests/window/BoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>

BoxWatcher::BoxWatcher()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start(5);
}

void BoxWatcher::Answer()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box == seen_)
        return;
    seen_ = box;
    // clang-format off
    Box seen{box->windowTitle(), box->text(), box->icon(), {}, box->textFormat(), box->windowModality(),
             box->parentWidget() != nullptr};
    // clang-format on
    for (QAbstractButton* button : box->buttons())
        seen.buttons.push_back(box->standardButton(button));
    boxes_.push_back(seen);
    if (whileOpen)
        whileOpen(*box);
    if (!answer)
        return;
    // A click by code: it carries no input stamp, so it is never taken for
    // input given while a handler ran.
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}
