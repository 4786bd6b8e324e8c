#pragma once

#include "ui/Application.h"
#include "ui/StaleInput.h"

#include <windows.h>

// The application's side on Windows: the window class of its forms, which
// carries the program icon, and the message loop.
//
// The loop drops stale input (see StaleInput) and hands the messages of a
// form to the dialog manager (IsDialogMessage), which moves the focus on Tab
// and presses the default button on Enter. Windows tells its time now
// (GetTickCount) on the clock that stamps input (MSG.time), so the end of a
// handler's run is read directly.
class ApplicationBackend {
public:
    explicit ApplicationBackend(TApplication& application);
    ~ApplicationBackend();

    ApplicationBackend(const ApplicationBackend&) = delete;
    ApplicationBackend& operator=(const ApplicationBackend&) = delete;

    // The backend of `application`, for the backend's windows and its tests.
    static ApplicationBackend& Of(const TApplication& application) { return *application.backend_; }

    ATOM FormClass() const { return formClass_; }

    // Takes messages off the queue and delivers them until the quit request.
    void RunMessageLoop();

    // Delivers a message taken off the queue, as the message loop does.
    void Deliver(MSG& message);

    // Call when a handler has returned or failed, before anything else is
    // shown: input given up to now is stale, and what of it already waits in
    // the queue goes at once.
    void HandlerReturned();

    // Windows ends the user's log-on: the application ends, its forms are
    // destroyed and the loop is told to end.
    void EndSession();

    // Hides and destroys the application's forms, last created first.
    void DestroyForms();

private:
    bool IsForm(HWND window) const;
    // The form a message is for, null for none.
    HWND FormOf(const MSG& message) const;
    // Drops stale input; a close request among it is held for its form.
    void Drop(const MSG& message);
    // Posts the form of `message`, a close request, kHeldCloseRequest in its
    // place.
    void HoldCloseRequest(const MSG& message);

    TApplication& application_;
    HINSTANCE instance_;
    ATOM formClass_ = 0;
    StaleInput staleInput_;
};
