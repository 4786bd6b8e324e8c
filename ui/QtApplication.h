#pragma once

#include "ui/StaleInput.h"

#include <QApplication>

// Qt's application object, delivering every event except stale input (see
// StaleInput).
class QtApplication : public QApplication {
public:
    QtApplication(int& argc, char** argv, StaleInput& staleInput);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    StaleInput& staleInput_;
};
