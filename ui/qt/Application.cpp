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

ApplicationBackend::ApplicationBackend(char* programName)
    : ProgramNameOnly(programName), QApplication(ProgramNameOnly::argc, ProgramNameOnly::argv)
{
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

TApplication::TApplication(int& argc, char** argv)
    : backend_(std::make_unique<ApplicationBackend>(argc > 0 ? argv[0] : nullptr)),
      title_(ApplicationTitle(platform::ProgramFilePath()))
{
    const QPixmap icon(QString::fromLatin1(kProgramIconResource));
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(icon));
    Application = this;
}

TApplication::~TApplication()
{
    while (!forms_.empty()) {
        forms_.back()->Backend().hide();
        forms_.back()->DestroyControls();
        forms_.pop_back();
    }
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
    // Besides the quit request, Qt ends its loop on its own account when
    // the user's log-on ends (the session manager's request, once the
    // windows have agreed to close); the application ends with it either way.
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
