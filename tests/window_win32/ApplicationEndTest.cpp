// How the message loop ends, each case with an application object of its
// own, made and destroyed by the test as the program's entry does.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "tests/window_win32/BoxWatcher.h"
#include "tests/window_win32/Messages.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/ProgramEntry.h"
#include "ui/win32/WindowOf.h"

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

// The close box, Alt+F4 and the taskbar's Close all reach the window as the
// system's close command; the forms go after the loop, the last created
// first.
TEST(ApplicationEnd, ClosingTheMainWindowEndsTheApplication)
{
    journal.clear();
    EXPECT_TRUE(RunWith([](HWND mainWindow) { SendMessageA(mainWindow, WM_SYSCOMMAND, SC_CLOSE, 0); }));
    EXPECT_EQ(journal, (std::vector<std::string>{"run returned", "form 2 destroyed", "form 1 destroyed"}));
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

// A main form as the program's: a button that starts a run, whose body is
// the test's.
class RunningForm : public TForm {
public:
    RunningForm()
    {
        SetBounds(248, 162, 360, 201);
        button.SetBounds(88, 32, 161, 81);
        button.OnClick = [this](TObject*) {
            ++runs;
            // The run lasts a while; input given in it is stamped before its end.
            if (runs == 1 && duringRun)
                duringRun(Win32WindowOf(*this));
            Sleep(50);
            if (failing)
                throw Exception("run failed");
        };
    }
    ~RunningForm() override { journal.push_back("form destroyed"); }

    TButton button{*this};
    int runs = 0;
    bool failing = false;
    std::function<void(HWND window)> duringRun;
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
        RunSoon([] { SendKey(VK_SPACE); });
        loopEndedByTheTest = false;
        const UINT_PTR giveUp = SetTimer(nullptr, 0, 5000, EndTheLoop);
        application.Run();
        KillTimer(nullptr, giveUp);
        outcome = {form->runs, loopEndedByTheTest};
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
    // As the taskbar asks.
    {"the taskbar's Close", [](HWND window) { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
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
        EXPECT_EQ(journal, (std::vector<std::string>{"run returned", "form destroyed"}));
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
