#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ApplicationBackend;
class TForm;

// The application object: one per process, made before the program's entry
// runs and destroyed after it. It holds the title and the program icon, owns
// the forms created through it (the first is the main form), runs the message
// loop and is where failures that escape an event handler end up.
//
// The window system's side (its application object, its message loop and the
// stale-input filter at its event delivery) is the backend's, behind
// ApplicationBackend (ui/ApplicationBackend.h).
class TApplication {
public:
    // Of the command line only the program's name, argv[0], is used.
    TApplication(int& argc, char** argv);
    // Destroys the forms, last created first: each is hidden, its controls
    // are destroyed, then the form with its other components. Then the window
    // system's side.
    ~TApplication();

    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Derived from the executable's file name; the caption of every failure box.
    const std::string& Title() const { return title_; }

    // Readies the message loop: it never ends because the last window was
    // hidden.
    void Initialize();

    // Creates a form of class T owned by the application and points
    // `reference` at it; the first form created becomes the main form. When
    // the form cannot be created, `reference` is cleared and the failure
    // propagates.
    template <class T>
    void CreateForm(T*& reference);

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until it ends: on the
    // quit request, or when the window system ends it as the user's log-on
    // ends. Either way the terminate flag is set on return.
    void Run();

    // True once the user's session is ending: the system has asked the
    // program to end, or its display is gone. The application then ends as
    // soon as the handler that runs has returned, and an open failure box
    // closes. A handler that holds the thread for long (a removal run) asks
    // between its steps and returns early; nothing is taken off the queue
    // meanwhile, so asking is how it learns. Where the window system tells
    // of the session's end only by a message, which a handler that holds the
    // thread never takes, this stays false until the message is taken.
    bool SessionEnding() const;

    // Posts the quit request and returns at once; the loop takes it after
    // the current handler has returned, and Run then sets the flag.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Runs `handler`, called by the window system for an event, so that no
    // failure travels on into the window system's code: a failure that
    // escapes it is shown by HandleException and the event counts as handled.
    // Input given while the handler ran is dropped (see StaleInput): once the
    // outermost handler has returned or failed, before its failure is shown,
    // the backend is told (ApplicationBackend::HandlerReturned).
    void Dispatch(const std::function<void()>& handler) noexcept;

    // Whether a handler that Dispatch runs holds the thread (a removal run,
    // say): it has neither returned nor failed yet.
    bool HandlerRunning() const { return handlersRunning_ > 0; }

    // Shows the failure in the failure box, captioned with the title. As the
    // session ends nobody is left to answer a box: the text goes to the
    // standard error stream (the session's log) instead.
    void HandleException(const std::exception& failure);

    // For a backend whose window system ends the application from its side
    // (Windows, as the user's log-on ends; X11, as the display goes), and
    // may end the process as soon as it has been told: the terminate flag is
    // set and the forms are destroyed now, as the destructor destroys them.
    // The backend ends its loop.
    void EndSession();

    // Whether the forms are being destroyed or have been: the application
    // is ending, and a shutdown under way goes on as it is.
    bool ShuttingDown() const { return shuttingDown_; }

    // The window system's side, for the backend and its tests.
    ApplicationBackend& Backend() const { return *backend_; }

private:
    void Adopt(std::unique_ptr<TForm> form);

    // Hides and destroys the forms, last created first: each is hidden, its
    // controls are destroyed, then the form with its other components. A
    // form is no longer the application's while it is destroyed. Once only.
    void DestroyForms();

    std::string title_;
    std::unique_ptr<ApplicationBackend> backend_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    int handlersRunning_ = 0;
    bool shuttingDown_ = false;
};

// The one application object of the process, null outside its lifetime.
extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& reference)
{
    try {
        auto form = std::make_unique<T>();
        reference = form.get();
        Adopt(std::move(form));
    } catch (...) {
        reference = nullptr;
        throw;
    }
}
