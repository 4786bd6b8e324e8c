#pragma once

#include "ui/Application.h"
#include "ui/ApplicationBackend.h"
#include "ui/StaleInput.h"
#include "ui/win32/ObjectWindow.h"

#include <windows.h>

// The application's side on Windows: the application window, the window
// class of its forms, which carries the program icon, and the message loop.
//
// The application window is captioned with the title and has no size, so it
// never shows itself; shown, it stands for the application on the taskbar
// and in task switching, with the program icon. It owns the forms and the
// failure boxes, which therefore have no taskbar entry of their own. The
// application is minimised and restored as a whole, through it.
//
// The loop drops stale input (see StaleInput) and hands the messages of a
// form to the dialog manager (IsDialogMessage), which moves the focus on Tab
// and presses the default button on Enter. Windows tells its time now
// (GetTickCount) on the clock that stamps input (MSG.time), so the end of a
// handler's run is read directly.
class Win32ApplicationBackend final : public ObjectWindow, public ApplicationBackend {
public:
    // The application window is captioned with the application's title.
    explicit Win32ApplicationBackend(TApplication& application);
    ~Win32ApplicationBackend();

    ATOM FormClass() const { return formClass_; }

    void Initialize() override;
    // Shows the application window and the main form as the program was
    // asked to start (normal, minimised, maximised), and gives the form the
    // keyboard; the loop runs until the quit request.
    void Run(FormBackend* mainForm) override;
    void PostQuitRequest() override;
    // Input given up to now is stale, and what of it already waits in the
    // queue goes at once; a session end held meanwhile is carried out.
    void HandlerReturned() override;
    // False until the end of the log-on has been carried out: a handler that
    // holds the thread never takes the message that tells it.
    bool SessionEnding() override { return sessionEnded_; }

    // Minimises the application: its window goes to the taskbar and the
    // forms out of sight, until it is restored.
    void Minimize();

    // Delivers a message taken off the queue, as the message loop does.
    void Deliver(MSG& message);

    // A message that asks about or tells the end of the user's log-on
    // (WM_QUERYENDSESSION, WM_ENDSESSION), to any of the application's
    // windows. The application agrees, and when the end is certain it ends:
    // its failure boxes close, its forms are destroyed (the query closes
    // before the connection) and the loop is told to end, all before the
    // window answers, since Windows may end the process as soon as its
    // windows have answered. A run in progress holds that until it returns.
    LRESULT SessionMessage(UINT message, WPARAM wParam);

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Shows the application window and `form`, the main form; see Run.
    void ShowMainForm(HWND form);

    bool IsForm(HWND window) const;
    // The form a message is for, null for none.
    HWND FormOf(const MSG& message) const;
    // The form that a close request in `message` asks to close: its own
    // form, or for the application window, which the taskbar's Close
    // reaches, the main form. Null for none.
    HWND CloseTargetOf(const MSG& message) const;
    HWND MainFormWindow() const;
    // Drops stale input; a close request among it is held for its form.
    void Drop(const MSG& message);
    // Posts the form a close request asks to close kHeldCloseRequest in its
    // place.
    void HoldCloseRequest(const MSG& message);
    // Ends the application as the log-on ends (see SessionMessage).
    void EndSession();

    TApplication& application_;
    HINSTANCE instance_;
    ATOM applicationClass_ = 0;
    ATOM formClass_ = 0;
    StaleInput staleInput_;
    // The log-on ended while a run held the thread: carried out when it returns.
    bool sessionEndHeld_ = false;
    bool sessionEnded_ = false;
};

// The backend of `application`, for the backend's windows and its tests.
inline Win32ApplicationBackend& Win32ApplicationOf(const TApplication& application)
{
    return static_cast<Win32ApplicationBackend&>(application.Backend());
}
