#pragma once

#include "ui/StaleInput.h"

#include <QApplication>

#include <vector>

// Qt's application object, delivering every event except stale input (see
// StaleInput).
//
// Qt's input events carry the window system's time of the input, but Qt does
// not tell the window system's time now. So when a handler that was started
// by input returns, the run's end is taken as that input's stamp plus the
// time gone by since it arrived; a handler that no input started marks
// nothing. Events made by code carry no stamp (zero) and are delivered as
// they come.
class ApplicationBackend : public QApplication {
public:
    ApplicationBackend(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Call when a handler has returned or failed, before anything else is shown.
    void HandlerReturned();

private:
    StaleInput staleInput_;
    // The stamped input being delivered, the innermost delivery last.
    std::vector<InputArrival> delivering_;
};
