// The application object's side on Qt: Qt's application object, its event
// delivery and the end of the session.
#include "ui/qt/QtApplicationBackend.h"

#include "ui/Application.h"
#include "ui/qt/QtFormBackend.h"

#include <QIcon>
#include <QInputEvent>
#include <QPixmap>
#include <QScopeGuard>

#include <chrono>
#include <cstdlib>
#include <optional>

namespace {

// The program links its icon in as this resource; a program without one
// keeps the window system's default icon.
const char* const kProgramIconResource = ":/MAINICON";

// The stamp of input that can press a control, none for any other event and
// for input made by code. Pointer movement is left alone: it starts nothing,
// and hover feedback should follow the pointer.
std::optional<InputStamp> PressingInputStamp(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        break;
    default:
        return std::nullopt;
    }
    const quint64 stamp = static_cast<const QInputEvent&>(event).timestamp();
    if (stamp == 0)
        return std::nullopt;
    return static_cast<InputStamp>(stamp);
}

}  // namespace

std::unique_ptr<ApplicationBackend> MakeApplicationBackend(TApplication& application, char* programName)
{
    return std::make_unique<QtApplicationBackend>(application, programName);
}

QtApplicationBackend::QtApplicationBackend(TApplication& application, char* programName)
    : ProgramNameOnly(programName), QApplication(ProgramNameOnly::argc, ProgramNameOnly::argv),
      application_(application), sessionEndNotifier_(Descriptor(), QSocketNotifier::Read),
      displayLoss_([this] { EndWithoutDisplay(); })
{
    QObject::connect(&sessionEndNotifier_, &QSocketNotifier::activated, this, [this] {
        if (Take())
            EndSession();
    });
    const QPixmap icon(QString::fromLatin1(kProgramIconResource));
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(icon));
}

bool QtApplicationBackend::notify(QObject* receiver, QEvent* event)
{
    const std::optional<InputStamp> stamp = PressingInputStamp(*event);
    if (!stamp.has_value())
        return QApplication::notify(receiver, event);
    if (!staleInput_.Admit(*stamp))
        return true;

    // One input event is delivered several times over (to the window, then
    // to the widget, then to its parents); its first arrival is the one
    // closest to when it was made.
    if (!delivering_.empty() && delivering_.back().stamp == *stamp)
        delivering_.push_back(delivering_.back());
    else
        delivering_.push_back({*stamp, std::chrono::steady_clock::now()});
    const auto delivered = qScopeGuard([this] { delivering_.pop_back(); });
    return QApplication::notify(receiver, event);
}

void QtApplicationBackend::Initialize()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void QtApplicationBackend::Run(FormBackend* mainForm)
{
    if (mainForm != nullptr) {
        QWidget& window = static_cast<QtFormBackend&>(*mainForm);
        window.show();
        // A program the user has just started is the one to take the
        // keyboard, with or without a window manager to see to it.
        window.activateWindow();
    }
    // Besides the quit request, the loop ends when the system asks the
    // program to end (see EndSession), and Qt ends it on its own account
    // when the user's log-on ends (the session manager's request, once the
    // windows have agreed to close); the application ends with it either way.
    QApplication::exec();
}

void QtApplicationBackend::PostQuitRequest()
{
    QMetaObject::invokeMethod(
        this, [] { QApplication::exit(0); }, Qt::QueuedConnection);
}

void QtApplicationBackend::HandlerReturned()
{
    if (!delivering_.empty())
        staleInput_.RunEnded(delivering_.back().StampAt(std::chrono::steady_clock::now()));
}

bool QtApplicationBackend::SessionEnding()
{
    // While a handler holds the thread the notifier cannot tell.
    if (!sessionEnding_ && Take())
        EndSession();
    return sessionEnding_ || DisplayLost();
}

void QtApplicationBackend::EndSession()
{
    if (sessionEnding_)
        return;
    sessionEnding_ = true;
    // Ends every event loop that runs: the application's, and the loop of a
    // failure box that is open, which closes the box. A loop that starts
    // from now on (a box that a failing handler would open) returns at once.
    // When the handler that runs has returned, Run returns and the forms go.
    QApplication::exit(0);
}

void QtApplicationBackend::EndWithoutDisplay()
{
    // A shutdown under way goes on as it is.
    if (application_.ShuttingDown())
        return;
    // Whatever the thread was in the middle of (a failure box, most
    // likely) never resumes: the process ends here, once the forms are gone.
    application_.EndSession();
    std::exit(1);
}
