// How the application ends on Windows, and its application window, each
// case with an application object of its own (see ApplicationRun.h): the
// taskbar entry, minimising, and the end of the log-on as Windows tells it,
// answered only once the forms have gone.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/window_contract/ApplicationRun.h"
#include "tests/window_contract/WindowProbe.h"
#include "ui/Application.h"
#include "ui/win32/Win32ApplicationBackend.h"
#include "ui/win32/WindowOf.h"
#include "ui/win32/WindowText.h"

namespace {

HWND ApplicationWindow()
{
    return Win32ApplicationOf(*Application).Window();
}

// Delivers what comes until `condition` holds; false once the loop has
// been told to end first. This wait has no time limit of its own: RunWith
// ends a run that the case does not end, far later than any run needs, and
// that is the only bound, against a hang.
bool DeliverUntilOrEnded(const std::function<bool()>& condition)
{
    for (;;) {
        DeliverWaiting();
        if (condition())
            return true;
        // DeliverWaiting leaves the quit request waiting for Run's loop.
        MSG quit;
        if (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
            return false;
        // Wakes at once for a message; the interval only keeps a wake-up
        // that the window system misses from mattering.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Counts the activations of a window, as the window system tells them to
// the window (WM_ACTIVATE, not WA_INACTIVE), on the thread that made it.
// Under Wine an activation can be undone by the next delivery, with no part
// of the program in it: a minimise takes the main form's X window off the
// screen, and the X server's word that the focus left it is taken only
// after the restore has activated the form again. On a busy machine (about
// one run in ten) the X server has by then ignored Wine's own requests for
// the focus, which Wine stamps with the time of the thread's last message;
// Wine finds the X focus on no window of the program and gives the
// foreground to the desktop. The active window read afterwards shows that,
// not what the program did.
class ActivationCounter {
public:
    explicit ActivationCounter(HWND window)
        : window_(window), hook_(SetWindowsHookExA(WH_CALLWNDPROC, Note, nullptr, GetCurrentThreadId()))
    {
        counting = this;
    }
    ~ActivationCounter()
    {
        UnhookWindowsHookEx(hook_);
        counting = nullptr;
    }
    ActivationCounter(const ActivationCounter&) = delete;
    ActivationCounter& operator=(const ActivationCounter&) = delete;

    bool Hooked() const { return hook_ != nullptr; }
    int Count() const { return count_; }

private:
    static LRESULT CALLBACK Note(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && counting != nullptr && call->hwnd == counting->window_ &&
            call->message == WM_ACTIVATE && LOWORD(call->wParam) != WA_INACTIVE)
            ++counting->count_;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline ActivationCounter* counting = nullptr;
    HWND window_;
    HHOOK hook_;
    int count_ = 0;
};

// Run shows the application window, which stands for the application on the
// taskbar: captioned with the title, of no size, owned by nothing, and the
// owner of the forms; the main form is shown beside it and has the
// keyboard.
TEST(ApplicationWindow, StandsForTheApplicationAndOwnsItsForms)
{
    HWND application = nullptr;
    std::string caption;
    bool shown = false;
    RECT bounds{-1, -1, -1, -1};
    HWND owner = reinterpret_cast<HWND>(1);
    HWND mainFormOwner = nullptr;
    bool mainFormActive = false;
    const RunOutcome outcome = RunWith([&](TForm& mainForm) {
        const HWND mainWindow = Win32WindowOf(mainForm);
        application = ApplicationWindow();
        caption = WindowText(application);
        shown = IsWindowVisible(application) != FALSE;
        GetWindowRect(application, &bounds);
        owner = GetWindow(application, GW_OWNER);
        mainFormOwner = GetWindow(mainWindow, GW_OWNER);
        // RunWith starts the case once the main form is active.
        mainFormActive = GetActiveWindow() == mainWindow;
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(outcome.terminated);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(caption, "application_end_win32_tests");
    EXPECT_TRUE(shown);
    EXPECT_EQ(bounds.right - bounds.left, 0);
    EXPECT_EQ(bounds.bottom - bounds.top, 0);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(mainFormOwner, application);
    EXPECT_TRUE(mainFormActive);
}

// The main form's minimise box minimises the application: the application
// window, its taskbar entry, is minimised and the forms go out of sight.
// Restoring the entry from the taskbar brings them back, and activates the
// main form again (the application window, activated by the restore, hands
// the activation on from the loop).
TEST(ApplicationWindow, MinimisingTheMainFormMinimisesTheApplication)
{
    bool minimised = false;
    bool hiddenWhileMinimised = false;
    bool restored = false;
    bool shownAgain = false;
    bool activeAgain = false;
    const RunOutcome outcome = RunWith([&](TForm& mainForm) {
        const HWND mainWindow = Win32WindowOf(mainForm);
        SendMessageA(mainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        minimised = IsIconic(ApplicationWindow()) != FALSE;
        hiddenWhileMinimised = IsWindowVisible(mainWindow) == FALSE;
        const ActivationCounter activations(mainWindow);
        ASSERT_TRUE(activations.Hooked());
        SendMessageA(ApplicationWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
        restored = IsIconic(ApplicationWindow()) == FALSE;
        shownAgain = IsWindowVisible(mainWindow) != FALSE && IsIconic(mainWindow) == FALSE;
        activeAgain = DeliverUntilOrEnded([&activations] { return activations.Count() > 0; });
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(outcome.terminated);
    EXPECT_TRUE(minimised);
    EXPECT_TRUE(hiddenWhileMinimised);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(shownAgain);
    EXPECT_TRUE(activeAgain);
}

// When the user's log-on ends, the window agrees and the application ends
// before the window has answered: Windows may end the process as soon as it
// has, so the forms (and with them the database connection) go first.
TEST(ApplicationEnd, TheLogOnsEndEndsTheApplicationBeforeItAnswers)
{
    LRESULT agreed = FALSE;
    std::vector<std::string> journalWhenAnswered;
    const RunOutcome outcome = RunWith([&](TForm& mainForm) {
        const HWND mainWindow = Win32WindowOf(mainForm);
        agreed = SendMessageA(mainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        SendMessageA(mainWindow, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        journalWhenAnswered = Journal();
    });
    EXPECT_TRUE(outcome.terminated);
    EXPECT_TRUE(agreed);
    EXPECT_EQ(journalWhenAnswered, FormsEndedInOrder());
    std::vector<std::string> afterwards = FormsEndedInOrder();
    afterwards.push_back("run returned");
    EXPECT_EQ(Journal(), afterwards);
}

// A log-on's end that another program refused changes nothing.
TEST(ApplicationEnd, ACancelledEndOfTheLogOnLeavesTheLoopRunning)
{
    bool loopRanOn = false;
    const RunOutcome outcome = RunWith([&](TForm& mainForm) {
        const HWND mainWindow = Win32WindowOf(mainForm);
        SendMessageA(mainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        SendMessageA(mainWindow, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
        RunSoon([&loopRanOn, mainWindow] {
            loopRanOn = IsWindowVisible(mainWindow) != FALSE;
            Application->Terminate();
        });
    });
    EXPECT_TRUE(outcome.terminated);
    EXPECT_TRUE(loopRanOn);
    ASSERT_FALSE(Journal().empty());
    EXPECT_EQ(Journal().front(), "run returned");
    EXPECT_EQ(FormEnds(), FormsEndedInOrder());
}

// While the box is open the window takes no input, and a close request for
// it is refused: the taskbar's Close, and another program's (a task
// manager's) request to close.
TEST(ApplicationEnd, ACloseRequestWhileTheBoxIsOpenIsRefused)
{
    HWND window = nullptr;
    bool shownAfterTheBox = false;
    const RunOutcome outcome = RunPressed(
        [&](RunningForm& form) {
            window = Win32WindowOf(form);
            form.failing = true;
            form.duringRun = [&shownAfterTheBox, &window](TForm&) {
                // Enabled again: the box has gone.
                RunOnceReady([&window] { return IsWindowEnabled(window) != FALSE; },
                             [&shownAfterTheBox, &window] {
                                 shownAfterTheBox = IsWindowVisible(window) != FALSE;
                                 Application->Terminate();
                             });
            };
        },
        [&window] {
            PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            PostMessageA(ApplicationWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
            PostMessageA(window, WM_CLOSE, 0, 0);
        });
    EXPECT_EQ(outcome.boxes.size(), 1u);
    EXPECT_TRUE(shownAfterTheBox);
    EXPECT_EQ(outcome.runs, 1);
    EXPECT_FALSE(outcome.endedByTheTest);
}

// The end of the log-on as Windows tells it from a thread of its own while
// a run holds the application's thread: the question, which it stops
// waiting for, and the end, whose answer it waits for. Both wait in the
// queue. `answered` is set when the end has been answered.
class SessionEndFromAnotherThread {
public:
    explicit SessionEndFromAnotherThread(HWND window)
        : thread_([this, window] {
              SendNotifyMessageA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
              SendMessageCallbackA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, Answered,
                                   reinterpret_cast<ULONG_PTR>(this));
              queued_ = true;
              // The answer comes to this thread as a message, once the
              // window's thread has taken the end.
              while (!answered) {
                  MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                  MSG message;
                  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                      DispatchMessageA(&message);
              }
          })
    {
        while (!queued_)
            Sleep(1);
    }
    // On the window's thread. Should the end still wait for it there (its
    // loop ended without taking it), it is taken now, to a window that has
    // gone, so that the answer comes and the thread ends.
    ~SessionEndFromAnotherThread()
    {
        while (!answered) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
            MSG message;
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        thread_.join();
    }

    std::atomic<bool> answered = false;

private:
    static void CALLBACK Answered(HWND, UINT, ULONG_PTR self, LRESULT)
    {
        reinterpret_cast<SessionEndFromAnotherThread*>(self)->answered = true;
    }

    std::atomic<bool> queued_ = false;
    std::thread thread_;
};

// The end of the log-on that comes while a run holds the thread waits for
// the run to return: the form is never destroyed under it. Then the forms
// go and the loop ends, with no failure box for a failed run, which nobody
// is left to read. The end is answered only once the forms have gone,
// unless code in the run took it earlier (code that waits for another
// process's answer delivers what is sent meanwhile): then it is held until
// the run returns.
TEST(ApplicationEnd, TheLogOnsEndDuringARunWaitsForTheRun)
{
    const struct {
        const char* run;
        bool failing;
        bool letsSentMessagesIn;
    } runs[] = {
        {"a run that walks the whole list and closes the window", false, false},
        {"a run that fails", true, false},
        {"a run whose code takes what other threads send", false, true},
        {"a run whose code takes what other threads send, then fails", true, true},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.run);
        std::unique_ptr<SessionEndFromAnotherThread> sessionEnd;
        bool answeredBeforeTheFormWent = true;
        const RunOutcome outcome = RunPressed([&](RunningForm& form) {
            form.failing = run.failing;
            form.closesAtEnd = true;
            form.duringRun = [&](TForm& window) {
                sessionEnd = std::make_unique<SessionEndFromAnotherThread>(Win32WindowOf(window));
                if (run.letsSentMessagesIn) {
                    MSG message;
                    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
                }
            };
            form.destroyed = [&] { answeredBeforeTheFormWent = sessionEnd && sessionEnd->answered; };
        });
        ASSERT_NE(sessionEnd, nullptr);
        sessionEnd.reset();
        EXPECT_EQ(Journal(), (std::vector<std::string>{"handler returned", "form destroyed", "run returned"}));
        if (!run.letsSentMessagesIn) {
            EXPECT_FALSE(answeredBeforeTheFormWent);
        }
        EXPECT_EQ(outcome.runs, 1);
        EXPECT_FALSE(outcome.endedByTheTest);
        EXPECT_TRUE(outcome.boxes.empty());
    }
}

// The end of the log-on while a failure box is open: the run has returned,
// so the box closes by itself, the forms go and the loop ends, all before
// the end is answered.
TEST(ApplicationEnd, TheLogOnsEndClosesAnOpenFailureBox)
{
    HWND window = nullptr;
    std::atomic<bool> formGoneWhenAnswered = false;
    const RunOutcome outcome = RunPressed(
        [&](RunningForm& form) {
            window = Win32WindowOf(form);
            form.failing = true;
        },
        [&] {
            SendMessageA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
            SendMessageA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
            formGoneWhenAnswered = IsWindow(window) == FALSE;
        },
        false);
    EXPECT_EQ(outcome.boxes.size(), 1u);
    EXPECT_TRUE(formGoneWhenAnswered);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"handler returned", "form destroyed", "run returned"}));
    EXPECT_FALSE(outcome.endedByTheTest);
}

}  // namespace
