#pragma once

#include "platform/SessionEndSignals.h"
#include "ui/ApplicationBackend.h"
#include "ui/StaleInput.h"
#include "ui/qt/DisplayLoss.h"

#include <QApplication>
#include <QSocketNotifier>

#include <vector>

class TApplication;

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
// StaleInput), and the end of the user's session.
//
// Qt's input events carry the window system's time of the input, but Qt does
// not tell the window system's time now. So when a handler that was started
// by input returns, the run's end is taken as that input's stamp plus the
// time gone by since it arrived; a handler that no input started marks
// nothing. Events made by code carry no stamp (zero) and are delivered as
// they come.
//
// The session ends in one of two ways. The system asks the program to end
// (SIGTERM, SIGHUP, SIGINT: see platform::SessionEndSignals): every event
// loop ends, a failure box's too, and the application shuts down in order,
// as after the quit request. Or the display goes: the forms are destroyed
// (the button, the query, the connection, which detaches) before Qt ends
// the process with exit code 1.
//
// The signals are blocked before Qt's application object starts threads of
// its own, which is why they come first among the bases.
class QtApplicationBackend final : private ProgramNameOnly,
                                   private platform::SessionEndSignals,
                                   public QApplication,
                                   public ApplicationBackend {
public:
    // Loads the program icon into Qt's application object.
    QtApplicationBackend(TApplication& application, char* programName);

    bool notify(QObject* receiver, QEvent* event) override;

    void Initialize() override;
    void Run(FormBackend* mainForm) override;
    void PostQuitRequest() override;
    void HandlerReturned() override;
    // Also takes a request to end that came while a handler held the thread.
    bool SessionEnding() override;

private:
    void EndSession();
    void EndWithoutDisplay();

    TApplication& application_;
    StaleInput staleInput_;
    // The stamped input being delivered, the innermost delivery last.
    std::vector<InputArrival> delivering_;
    QSocketNotifier sessionEndNotifier_;
    bool sessionEnding_ = false;
    DisplayLossWatch displayLoss_;
};
