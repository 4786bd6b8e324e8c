// The application object's members that hold whatever the window system;
// the backend defines the others.
#include "ui/Application.h"

#include "ui/DispatchGuard.h"
#include "ui/FailureBox.h"
#include "ui/FailureBoxText.h"
#include "ui/Form.h"

#include <cstdio>

TApplication* Application = nullptr;

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) {
        mainForm_ = forms_.back().get();
        // Closing the window runs on the window system's behalf, like any
        // handler; the quit request is taken after it has returned.
        mainForm_->closed_ = [this] { Dispatch([this] { Terminate(); }); };
    }
}

void TApplication::Dispatch(const std::function<void()>& handler) noexcept
{
    CallGuarded(
        handler, [this] { HandlerReturned(); }, [this](const std::exception& failure) { HandleException(failure); });
}

void TApplication::HandleException(const std::exception& failure)
{
    if (SessionEnding()) {
        std::fprintf(stderr, "%s: %s\n", title_.c_str(), FailureBoxText(failure.what()).c_str());
        return;
    }
    ReportFailure(failure, title_);
}
