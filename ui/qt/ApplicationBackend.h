#pragma once

#include "ui/StaleInput.h"

#include <QApplication>

#include <vector>

// The command line that Qt gets: the program's name alone. The program reads
// no arguments, and Qt's own options (-qwindowtitle, -qwindowgeometry,
// -reverse, -style, ...) would change the program's windows from outside;
// the window system is found from the environment (DISPLAY,
// QT_QPA_PLATFORM). Qt keeps referring to it, so it lives as long as Qt's
// application object, which is made from it.
struct ProgramNameOnly {
    explicit ProgramNameOnly(char* programName) : argc(programName != nullptr ? 1 : 0), argv{programName, nullptr} {}

    int argc;
    char* argv[2];
};

// Qt's application object, delivering every event except stale input (see
// StaleInput).
//
// Qt's input events carry the window system's time of the input, but Qt does
// not tell the window system's time now. So when a handler that was started
// by input returns, the run's end is taken as that input's stamp plus the
// time gone by since it arrived; a handler that no input started marks
// nothing. Events made by code carry no stamp (zero) and are delivered as
// they come.
class ApplicationBackend : private ProgramNameOnly, public QApplication {
public:
    explicit ApplicationBackend(char* programName);

    bool notify(QObject* receiver, QEvent* event) override;

    // Call when a handler has returned or failed, before anything else is shown.
    void HandlerReturned();

private:
    StaleInput staleInput_;
    // The stamped input being delivered, the innermost delivery last.
    std::vector<InputArrival> delivering_;
};
