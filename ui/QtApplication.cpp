/*
 * Sits in Qt's event delivery and swallows stale input.
 */
#include "ui/QtApplication.h"

QtApplication::QtApplication(int& argc, char** argv, StaleInput& staleInput)
    : QApplication(argc, argv), staleInput_(staleInput)
{
}

bool QtApplication::notify(QObject* receiver, QEvent* event)
{
    if (staleInput_.IsStale(*event))
        return true;
    // Lives until the base class has returned, so it spans the whole delivery.
    const StaleInput::Delivery delivery(staleInput_, *event);
    return QApplication::notify(receiver, event);
}
