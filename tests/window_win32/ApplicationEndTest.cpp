// How the message loop ends, each case with an application object of its
// own, made and destroyed by the test as the program's entry does.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Exception.h"
#include "tests/window_win32/BoxWatcher.h"
#include "tests/window_win32/Messages.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/ProgramEntry.h"
#include "ui/win32/ApplicationBackend.h"
#include "ui/win32/WindowOf.h"
#include "ui/win32/WindowText.h"

namespace {

std::vector<std::string> journal;

// A form that notes its destruction in the journal.
template <int Id>
class NotedForm : public TForm {
public:
    ~NotedForm() override { journal.push_back("form " + std::to_string(Id) + " destroyed"); }
};

// Runs `duringRun` from inside Run's loop in an application with two forms
// (the first the main form), and notes in the journal when Run returned.
bool RunWith(const std::function<void(HWND mainWindow)>& duringRun)
{
    static char name[] = "application_end_win32_tests";
    char* argv[] = {name, nullptr};
    int argc = 1;
    bool terminated = false;
    {
        TApplication application(argc, argv);
        application.Initialize();
        NotedForm<1>* mainForm = nullptr;
        NotedForm<2>* second = nullptr;
        application.CreateForm(mainForm);
        application.CreateForm(second);
        const HWND mainWindow = Win32WindowOf(*mainForm);
        RunSoon([&] { duringRun(mainWindow); });
        application.Run();
        terminated = application.Terminated();
        journal.push_back("run returned");
    }
    return terminated;
}

HWND ApplicationWindow()
{
    return ApplicationBackend::Of(*Application).Window();
}

// The close box and Alt+F4 reach the main window as the system's close
// command, the taskbar's Close reaches the application window, whose entry
// it is; the forms go after the loop, the last created first.
TEST(ApplicationEnd, ClosingTheMainWindowEndsTheApplication)
{
    const struct {
        const char* way;
        HWND (*window)(HWND mainWindow);
    } ways[] = {
        {"the main window's close box", [](HWND mainWindow) { return mainWindow; }},
        {"the taskbar's Close", [](HWND) { return ApplicationWindow(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        journal.clear();
        EXPECT_TRUE(
            RunWith([&way](HWND mainWindow) { SendMessageA(way.window(mainWindow), WM_SYSCOMMAND, SC_CLOSE, 0); }));
        EXPECT_EQ(journal, (std::vector<std::string>{"run returned", "form 2 destroyed", "form 1 destroyed"}));
    }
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
    EXPECT_TRUE(RunWith([&](HWND mainWindow) {
        application = ApplicationWindow();
        caption = WindowText(application);
        shown = IsWindowVisible(application) != FALSE;
        GetWindowRect(application, &bounds);
        owner = GetWindow(application, GW_OWNER);
        mainFormOwner = GetWindow(mainWindow, GW_OWNER);
        mainFormActive = DeliverUntil([mainWindow] { return GetActiveWindow() == mainWindow; });
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    }));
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
    EXPECT_TRUE(RunWith([&](HWND mainWindow) {
        SendMessageA(mainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        minimised = IsIconic(ApplicationWindow()) != FALSE;
        hiddenWhileMinimised = IsWindowVisible(mainWindow) == FALSE;
        SendMessageA(ApplicationWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
        restored = IsIconic(ApplicationWindow()) == FALSE;
        shownAgain = IsWindowVisible(mainWindow) != FALSE && IsIconic(mainWindow) == FALSE;
        activeAgain = DeliverUntil([mainWindow] { return GetActiveWindow() == mainWindow; });
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    }));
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
    journal.clear();
    LRESULT agreed = FALSE;
    std::vector<std::string> journalWhenAnswered;
    EXPECT_TRUE(RunWith([&](HWND mainWindow) {
        agreed = SendMessageA(mainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        SendMessageA(mainWindow, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        journalWhenAnswered = journal;
    }));
    EXPECT_TRUE(agreed);
    EXPECT_EQ(journalWhenAnswered, (std::vector<std::string>{"form 2 destroyed", "form 1 destroyed"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"form 2 destroyed", "form 1 destroyed", "run returned"}));
}

// A log-on's end that another program refused changes nothing.
TEST(ApplicationEnd, ACancelledEndOfTheLogOnLeavesTheLoopRunning)
{
    journal.clear();
    bool loopRanOn = false;
    EXPECT_TRUE(RunWith([&](HWND mainWindow) {
        SendMessageA(mainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        SendMessageA(mainWindow, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
        RunSoon([&loopRanOn, mainWindow] {
            loopRanOn = IsWindowVisible(mainWindow) != FALSE;
            Application->Terminate();
        });
    }));
    EXPECT_TRUE(loopRanOn);
    EXPECT_EQ(journal, (std::vector<std::string>{"run returned", "form 2 destroyed", "form 1 destroyed"}));
}

// Neither a failure box's own loop ending nor the main window going out of
// sight ends the application's loop; only the quit request does.
TEST(ApplicationEnd, FailureBoxAndHiddenWindowsLeaveTheLoopRunning)
{
    std::size_t boxes = 0;
    bool loopRanOn = false;
    EXPECT_TRUE(RunWith([&](HWND mainWindow) {
        const BoxWatcher watcher;
        Application->Dispatch([] { throw std::runtime_error("run failed"); });
        boxes = watcher.Boxes().size();
        ShowWindow(mainWindow, SW_HIDE);
        RunSoon([&loopRanOn] {
            loopRanOn = true;
            Application->Terminate();
        });
    }));
    EXPECT_EQ(boxes, 1u);
    EXPECT_TRUE(loopRanOn);
}

// The runs started in the application of RunPressed, which may end the form
// before it returns.
int runsStarted = 0;

// A main form as the program's: a button that starts a run, whose body is
// the test's.
class RunningForm : public TForm {
public:
    RunningForm()
    {
        SetBounds(248, 162, 360, 201);
        button.SetBounds(88, 32, 161, 81);
        button.OnClick = [this](TObject*) {
            ++runsStarted;
            // The run lasts a while; input given in it is stamped before its end.
            if (runsStarted == 1 && duringRun)
                duringRun(Win32WindowOf(*this));
            Sleep(50);
            // Read before the run's last step, which may end the form.
            const bool fails = failing;
            if (!fails && closesAtEnd)
                Close();
            journal.push_back("handler returned");
            if (fails)
                throw Exception("run failed");
        };
    }
    ~RunningForm() override
    {
        if (destroyed)
            destroyed();
        journal.push_back("form destroyed");
    }

    TButton button{*this};
    bool failing = false;
    // As the program's run ends when it has walked the whole list.
    bool closesAtEnd = false;
    std::function<void(HWND window)> duringRun;
    std::function<void()> destroyed;
};

struct RunOutcome {
    int runs;
    // The loop did not end within a few seconds and was ended by the test.
    bool endedByTheTest;
};

bool loopEndedByTheTest = false;

void CALLBACK EndTheLoop(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    loopEndedByTheTest = true;
    Application->Terminate();
}

// Runs the application with a RunningForm, whose button the user presses
// with Space once Run has shown it; `set` readies the form. Notes in the
// journal when Run returned. A loop that the test's case does not end within
// a few seconds is ended by the test, which says so.
RunOutcome RunPressed(const std::function<void(RunningForm&)>& set)
{
    static char name[] = "application_end_win32_tests";
    char* argv[] = {name, nullptr};
    int argc = 1;
    RunOutcome outcome{};
    {
        TApplication application(argc, argv);
        application.Initialize();
        RunningForm* form = nullptr;
        application.CreateForm(form);
        set(*form);
        runsStarted = 0;
        RunSoon([] { SendKey(VK_SPACE); });
        loopEndedByTheTest = false;
        const UINT_PTR giveUp = SetTimer(nullptr, 0, 5000, EndTheLoop);
        application.Run();
        KillTimer(nullptr, giveUp);
        outcome = {runsStarted, loopEndedByTheTest};
        journal.push_back("run returned");
    }
    return outcome;
}

// The ways the user asks a window to close, given during a run.
struct CloseGesture {
    const char* name;
    void (*give)(HWND window);
};

const CloseGesture kCloseGestures[] = {
    {"close box", SendCloseBoxClick},
    {"Alt+F4", [](HWND) { SendAltF4(); }},
    // As the taskbar asks, of the application window, whose entry it is.
    {"the taskbar's Close", [](HWND) { PostMessageA(ApplicationWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    // As a task manager asks.
    {"another program's request", [](HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); }},
};

// The run holds the thread, so the window cannot close while it lasts; it
// closes once the run has returned, and a click given meanwhile starts no
// second run.
TEST(ApplicationEnd, ACloseRequestGivenDuringARunIsCarriedOutAfterIt)
{
    for (const CloseGesture& gesture : kCloseGestures) {
        SCOPED_TRACE(gesture.name);
        journal.clear();
        const RunOutcome outcome = RunPressed([&gesture](RunningForm& form) {
            form.duringRun = [&gesture, &form](HWND window) {
                SendClick(Win32WindowOf(form.button));
                gesture.give(window);
            };
        });
        EXPECT_EQ(outcome.runs, 1);
        EXPECT_FALSE(outcome.endedByTheTest);
        EXPECT_EQ(journal, (std::vector<std::string>{"handler returned", "run returned", "form destroyed"}));
    }
}

// After a failed run the failure box opens first, with the window behind
// it; the window closes once the box has been dismissed.
TEST(ApplicationEnd, ACloseRequestGivenDuringAFailedRunIsCarriedOutAfterTheBox)
{
    for (const CloseGesture& gesture : kCloseGestures) {
        SCOPED_TRACE(gesture.name);
        journal.clear();
        HWND window = nullptr;
        std::atomic<bool> shownWhileOpen = false;
        const BoxWatcher watcher([&](HWND) { shownWhileOpen = IsWindowVisible(window) != FALSE; });
        const RunOutcome outcome = RunPressed([&](RunningForm& form) {
            window = Win32WindowOf(form);
            form.failing = true;
            form.duringRun = gesture.give;
        });
        EXPECT_EQ(watcher.Boxes().size(), 1u);
        EXPECT_TRUE(shownWhileOpen);
        EXPECT_EQ(outcome.runs, 1);
        EXPECT_FALSE(outcome.endedByTheTest);
    }
}

// Runs `action` from the first turn of a message loop at which `ready`
// holds (a box's own loop turns too).
void RunOnceReady(const std::function<bool()>& ready, const std::function<void()>& action)
{
    RunSoon([ready, action] {
        if (ready())
            action();
        else
            RunOnceReady(ready, action);
    });
}

// While the box is open the window takes no input, and a close request for
// it is refused: the taskbar's Close, and another program's (a task
// manager's) request to close.
TEST(ApplicationEnd, ACloseRequestWhileTheBoxIsOpenIsRefused)
{
    journal.clear();
    HWND window = nullptr;
    bool shownAfterTheBox = false;
    const BoxWatcher watcher([&window](HWND) {
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        PostMessageA(ApplicationWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    const RunOutcome outcome = RunPressed([&](RunningForm& form) {
        window = Win32WindowOf(form);
        form.failing = true;
        form.duringRun = [&shownAfterTheBox](HWND window) {
            // Enabled again: the box has gone.
            RunOnceReady([window] { return IsWindowEnabled(window) != FALSE; },
                         [&shownAfterTheBox, window] {
                             shownAfterTheBox = IsWindowVisible(window) != FALSE;
                             Application->Terminate();
                         });
        };
    });
    EXPECT_EQ(watcher.Boxes().size(), 1u);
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
        journal.clear();
        std::unique_ptr<SessionEndFromAnotherThread> sessionEnd;
        bool answeredBeforeTheFormWent = true;
        const BoxWatcher watcher;
        const RunOutcome outcome = RunPressed([&](RunningForm& form) {
            form.failing = run.failing;
            form.closesAtEnd = true;
            form.duringRun = [&](HWND window) {
                sessionEnd = std::make_unique<SessionEndFromAnotherThread>(window);
                if (run.letsSentMessagesIn) {
                    MSG message;
                    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
                }
            };
            form.destroyed = [&] { answeredBeforeTheFormWent = sessionEnd && sessionEnd->answered; };
        });
        ASSERT_NE(sessionEnd, nullptr);
        sessionEnd.reset();
        EXPECT_EQ(journal, (std::vector<std::string>{"handler returned", "form destroyed", "run returned"}));
        if (!run.letsSentMessagesIn) {
            EXPECT_FALSE(answeredBeforeTheFormWent);
        }
        EXPECT_EQ(outcome.runs, 1);
        EXPECT_FALSE(outcome.endedByTheTest);
        EXPECT_TRUE(watcher.Boxes().empty());
    }
}

// The end of the log-on while a failure box is open: the run has returned,
// so the box closes, the forms go and the loop ends, all before the end is
// answered.
TEST(ApplicationEnd, TheLogOnsEndClosesAnOpenFailureBox)
{
    journal.clear();
    HWND window = nullptr;
    std::atomic<bool> formGoneWhenAnswered = false;
    std::atomic<bool> boxClosedBySessionEnd = false;
    RunOutcome outcome{};
    std::size_t boxes = 0;
    {
        const BoxWatcher watcher([&](HWND box) {
            SendMessageA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
            SendMessageA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
            formGoneWhenAnswered = IsWindow(window) == FALSE;
            const DWORD start = GetTickCount();
            while (IsWindow(box) && GetTickCount() - start < 5000)
                Sleep(5);
            boxClosedBySessionEnd = IsWindow(box) == FALSE;
        });
        outcome = RunPressed([&](RunningForm& form) {
            window = Win32WindowOf(form);
            form.failing = true;
        });
        boxes = watcher.Boxes().size();
    }  // the watcher has seen the box go
    EXPECT_EQ(boxes, 1u);
    EXPECT_TRUE(formGoneWhenAnswered);
    EXPECT_TRUE(boxClosedBySessionEnd);
    EXPECT_EQ(journal, (std::vector<std::string>{"handler returned", "form destroyed", "run returned"}));
    EXPECT_FALSE(outcome.endedByTheTest);
}

class UnbuildableForm : public TForm {
public:
    UnbuildableForm() { throw EDatabaseError("The main window cannot be created"); }
};

// The program's entry as the program runs it: exit code 0 after an orderly
// end, 1 after a failure that escapes the entry, shown by the start-up
// failure display, which names the module and the offset of the raise.
TEST(ApplicationEnd, TheEntrysEndGivesTheExitCode)
{
    static char name[] = "application_end_win32_tests";
    char* argv[] = {name, nullptr};
    int argc = 1;

    const int orderly = RunProgram(argc, argv, [] {
        Application->Initialize();
        NotedForm<1>* form = nullptr;
        Application->CreateForm(form);
        RunSoon([form] { form->Close(); });
        Application->Run();
    });
    EXPECT_EQ(orderly, 0);

    const BoxWatcher watcher;
    const int failed = RunProgram(argc, argv, [] {
        Application->Initialize();
        UnbuildableForm* form = nullptr;
        Application->CreateForm(form);
        Application->Run();
    });
    EXPECT_EQ(failed, 1);
    const std::vector<BoxWatcher::Box> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Application Error");
    const std::regex text("Exception EDatabaseError in module application_end_win32_tests\\.exe at [0-9A-F]{8}\\.\r\n"
                          "The main window cannot be created\\.\r\n");
    EXPECT_TRUE(std::regex_match(boxes[0].text, text)) << boxes[0].text;
}

}  // namespace
