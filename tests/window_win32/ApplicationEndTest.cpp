// How the application ends on Windows, and its application window, each
// case with an application object of its own (see ApplicationRun.h): the
// taskbar entry, minimising, and the end of the log-on as Windows tells it,
// answered only once the forms have gone.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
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
        mainFormActive = DeliverUntil([mainWindow] { return GetActiveWindow() == mainWindow; });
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
// Restoring the entry from the taskbar brings them back, the main form
// active again.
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
        SendMessageA(ApplicationWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
        restored = IsIconic(ApplicationWindow()) == FALSE;
        shownAgain = IsWindowVisible(mainWindow) != FALSE && IsIconic(mainWindow) == FALSE;
        activeAgain = DeliverUntil([mainWindow] { return GetActiveWindow() == mainWindow; });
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
              // The answer comes to this thread as a message.
              const DWORD start = GetTickCount();
              while (!answered && GetTickCount() - start < 10000) {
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
    ~SessionEndFromAnotherThread() { thread_.join(); }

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
