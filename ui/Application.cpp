// The application object: its members hold on every window system, the
// window system's side being the backend's.
#include "ui/Application.h"

#include "platform/ProgramPath.h"
#include "ui/ApplicationBackend.h"
#include "ui/ApplicationTitle.h"
#include "ui/DispatchGuard.h"
#include "ui/FailureBox.h"
#include "ui/FailureBoxText.h"
#include "ui/Form.h"
#include "ui/FormBackend.h"

#include <cstdio>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv)
    : title_(ApplicationTitle(platform::ProgramFilePath())),
      backend_(MakeApplicationBackend(*this, argc > 0 ? argv[0] : nullptr))
{
    Application = this;
}

TApplication::~TApplication()
{
    DestroyForms();
    Application = nullptr;
}

void TApplication::Initialize()
{
    backend_->Initialize();
}

void TApplication::Run()
{
    backend_->Run(mainForm_ != nullptr ? &mainForm_->Backend() : nullptr);
    terminated_ = true;
}

void TApplication::Terminate()
{
    backend_->PostQuitRequest();
}

bool TApplication::SessionEnding() const
{
    return backend_->SessionEnding();
}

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
    ++handlersRunning_;
    CallGuarded(
        handler,
        [this] {
            // A handler that the run calls (the form's close, as a run's
            // last step) returns inside the run: the run's own end counts.
            if (--handlersRunning_ == 0)
                backend_->HandlerReturned();
        },
        [this](const std::exception& failure) { HandleException(failure); });
}

void TApplication::HandleException(const std::exception& failure)
{
    if (SessionEnding()) {
        std::fprintf(stderr, "%s: %s\n", title_.c_str(), FailureBoxText(failure.what()).c_str());
        return;
    }
    ReportFailure(failure, title_);
}

void TApplication::EndSession()
{
    terminated_ = true;
    DestroyForms();
}

void TApplication::DestroyForms()
{
    // The window system may call back into the application while a form is
    // destroyed (the display goes as it does): the shutdown goes on as it is.
    if (shuttingDown_)
        return;
    shuttingDown_ = true;
    while (!forms_.empty()) {
        std::unique_ptr<TForm> form = std::move(forms_.back());
        forms_.pop_back();
        if (form.get() == mainForm_)
            mainForm_ = nullptr;
        form->Backend().Hide();
        form->DestroyControls();
        form.reset();
    }
}
