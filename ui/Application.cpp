#include "ui/Application.h"

#include "platform/ProgramPath.h"
#include "ui/ApplicationTitle.h"
#include "ui/FailureBox.h"
#include "ui/Form.h"
#include "ui/QtApplication.h"
#include "platform/Exception.h"
#include "platform/FailureTexts.h"

#include <QIcon>
#include <QPixmap>

TApplication* Application = nullptr;

namespace {

// The program links its icon in as this resource; a program without one
// keeps the window system's default icon.
const char* const kProgramIconResource = ":/MAINICON";

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : qt_(std::make_unique<QtApplication>(argc, argv, staleInput_)),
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
        forms_.back()->hide();
        forms_.pop_back();
    }
    Application = nullptr;
}

void TApplication::Initialize()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr)
        mainForm_ = forms_.back().get();
}

void TApplication::Run()
{
    if (mainForm_ != nullptr) {
        mainForm_->show();
        // A program the user has just started is the one to take the
        // keyboard, with or without a window manager to see to it.
        mainForm_->activateWindow();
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
        qt_.get(),
        [this] {
            terminated_ = true;
            QApplication::exit(0);
        },
        Qt::QueuedConnection);
}

void TApplication::Dispatch(const std::function<void()>& handler) noexcept
{
    try {
        handler();
        staleInput_.HandlerReturned();
    } catch (const std::exception& failure) {
        staleInput_.HandlerReturned();
        HandleException(failure);
    } catch (...) {
        staleInput_.HandlerReturned();
        HandleException(Exception(std::string(FailureTexts::kUnknownFailure)));
    }
}

void TApplication::HandleException(const std::exception& failure)
{
    ReportFailure(failure);
}
