#pragma once

#include <memory>

class FormBackend;
class TApplication;

// The window system's side of the application object: each backend
// implements it, and the compiler holds it to every call here.
//
// The backend makes the window system's application, runs its message loop
// and delivers what the window system sends, dropping pressing input that
// StaleInput refuses. Where the window system ends the application from its
// side (the user's session ends, the display goes), the backend tells the
// application object (TApplication::EndSession) and ends its loop.
class ApplicationBackend {
public:
    virtual ~ApplicationBackend() = default;

    ApplicationBackend(const ApplicationBackend&) = delete;
    ApplicationBackend& operator=(const ApplicationBackend&) = delete;

    // Readies the message loop: it never ends because the last window was
    // hidden.
    virtual void Initialize() = 0;

    // Shows `mainForm` (none: no window) as the program was asked to start
    // and gives it the keyboard, then runs the message loop until it takes
    // the quit request or the window system ends it.
    virtual void Run(FormBackend* mainForm) = 0;

    // Posts the quit request and returns at once; the loop ends when it
    // takes the request, after the handler that runs has returned.
    virtual void PostQuitRequest() = 0;

    // The outermost handler that the window system called has returned or
    // failed, before its failure is shown: input given up to now is stale.
    virtual void HandlerReturned() = 0;

    // See TApplication::SessionEnding.
    virtual bool SessionEnding() = 0;

protected:
    ApplicationBackend() = default;
};

// Made by the backend for `application`, whose title is set by then.
// `programName` is the program's name as the system gave it (argv[0]), null
// when it gave none.
std::unique_ptr<ApplicationBackend> MakeApplicationBackend(TApplication& application, char* programName);
