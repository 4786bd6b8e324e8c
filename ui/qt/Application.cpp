// The application object on Qt: its members that the window system decides,
// and Qt's application object under it.
#include "ui/Application.h"

#include "platform/ProgramPath.h"
#include "ui/ApplicationTitle.h"
#include "ui/Form.h"
#include "ui/qt/ApplicationBackend.h"
#include "ui/qt/FormBackend.h"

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

ApplicationBackend::ApplicationBackend(TApplication& application, char* programName)
    : ProgramNameOnly(programName), QApplication(ProgramNameOnly::argc, ProgramNameOnly::argv),
      application_(application), sessionEndNotifier_(Descriptor(), QSocketNotifier::Read),
      displayLoss_([this] { EndWithoutDisplay(); })
{
    QObject::connect(&sessionEndNotifier_, &QSocketNotifier::activated, this, [this] {
        if (Take())
            EndSession();
    });
}

bool ApplicationBackend::notify(QObject* receiver, QEvent* event)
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

void ApplicationBackend::HandlerReturned()
{
    if (!delivering_.empty())
        staleInput_.RunEnded(delivering_.back().StampAt(std::chrono::steady_clock::now()));
}

bool ApplicationBackend::SessionEnding()
{
    // While a handler holds the thread the notifier cannot tell.
    if (!sessionEnding_ && Take())
        EndSession();
    return sessionEnding_ || DisplayLost();
}

void ApplicationBackend::EndSession()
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

void ApplicationBackend::EndWithoutDisplay()
{
    // A shutdown under way goes on as it is.
    if (destroyingForms_)
        return;
    // Whatever the thread was in the middle of (a failure box, most
    // likely) never resumes: the process ends here.
    DestroyForms();
    std::exit(1);
}

void ApplicationBackend::DestroyForms()
{
    destroyingForms_ = true;
    auto& forms = application_.forms_;
    while (!forms.empty()) {
        forms.back()->Backend().hide();
        forms.back()->DestroyControls();
        forms.pop_back();
    }
    application_.mainForm_ = nullptr;
}

TApplication::TApplication(int& argc, char** argv)
    : backend_(std::make_unique<ApplicationBackend>(*this, argc > 0 ? argv[0] : nullptr)),
      title_(ApplicationTitle(platform::ProgramFilePath()))
{
    const QPixmap icon(QString::fromLatin1(kProgramIconResource));
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(icon));
    Application = this;
}

TApplication::~TApplication()
{
    backend_->DestroyForms();
    Application = nullptr;
}

void TApplication::Initialize()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::Run()
{
    if (mainForm_ != nullptr) {
        FormBackend& window = mainForm_->Backend();
        window.show();
        // A program the user has just started is the one to take the
        // keyboard, with or without a window manager to see to it.
        window.activateWindow();
    }
    // Besides the quit request, the loop ends when the system asks the
    // program to end (see ApplicationBackend), and Qt ends it on its own
    // account when the user's log-on ends (the session manager's request,
    // once the windows have agreed to close); the application ends with it
    // either way.
    QApplication::exec();
    terminated_ = true;
}

void TApplication::Terminate()
{
    QMetaObject::invokeMethod(
        backend_.get(),
        [this] {
            terminated_ = true;
            QApplication::exit(0);
        },
        Qt::QueuedConnection);
}

void TApplication::HandlerReturned()
{
    backend_->HandlerReturned();
}

bool TApplication::SessionEnding() const
{
    return backend_->SessionEnding();
}
