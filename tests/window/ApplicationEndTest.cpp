// How the message loop ends, each case with an application object of its
// own, made and destroyed by the test as the program's entry does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/window/BoxWatcher.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/qt/WidgetOf.h"

namespace {

std::vector<std::string> journal;

// A form that notes its destruction in the journal.
template <int Id>
class NotedForm : public TForm {
public:
    ~NotedForm() override { journal.push_back("form " + std::to_string(Id) + " destroyed"); }
};

// Runs `duringRun` from inside Run's loop in an application with two forms
// (the first the main form) and notes in the journal when Run returned.
// Whether Run took up the loop again after Qt had ended it: Qt tells of the
// end of its loop once the loop has returned, so a call posted from there
// is only delivered by a loop started afterwards, which it then ends.
struct RunOutcome {
    bool terminated = false;
    bool loopTakenUpAgain = false;
};

RunOutcome RunWith(const std::function<void()>& duringRun)
{
    RunOutcome outcome;
    static char name[] = "application_end_tests";
    char* argv[] = {name, nullptr};
    int argc = 1;
    {
        TApplication application(argc, argv);
        application.Initialize();
        NotedForm<1>* mainForm = nullptr;
        NotedForm<2>* second = nullptr;
        application.CreateForm(mainForm);
        application.CreateForm(second);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&outcome] {
            QTimer::singleShot(0, [&outcome] {
                outcome.loopTakenUpAgain = true;
                Application->Terminate();
            });
        });
        QTimer::singleShot(0, duringRun);
        application.Run();
        outcome.terminated = application.Terminated();
        journal.push_back("run returned");
    }
    return outcome;
}

// When the user's log-on ends, the session manager's request reaches the
// program as Qt ending its loop, in either of these ways; the application
// ends with it.
TEST(ApplicationEnd, QtEndingItsLoopEndsTheApplication)
{
    struct Case {
        const char* name;
        std::function<void()> endLoop;
    };
    const Case cases[] = {
        {"quit", [] { QCoreApplication::quit(); }},
        {"quit event",
         [] {
             QEvent quit(QEvent::Quit);
             QCoreApplication::sendEvent(qApp, &quit);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        const RunOutcome outcome = RunWith(c.endLoop);
        EXPECT_FALSE(outcome.loopTakenUpAgain);
        EXPECT_TRUE(outcome.terminated);
        // The forms go after the loop, the last created first.
        EXPECT_EQ(journal, (std::vector<std::string>{"run returned", "form 2 destroyed", "form 1 destroyed"}));
    }
}

// Neither a failure box's own loop ending nor the last window going out of
// sight ends the application's loop; only the quit request does.
TEST(ApplicationEnd, FailureBoxAndHiddenWindowsLeaveTheLoopRunning)
{
    std::size_t boxes = 0;
    bool loopRanOn = false;
    const RunOutcome outcome = RunWith([&boxes, &loopRanOn] {
        const BoxWatcher watcher;
        Application->Dispatch([] { throw std::runtime_error("run failed"); });
        boxes = watcher.Boxes().size();
        QtWidgetOf(*Application->MainForm()).hide();
        QTimer::singleShot(0, [&loopRanOn] {
            loopRanOn = true;
            Application->Terminate();
        });
    });
    EXPECT_EQ(boxes, 1u);
    EXPECT_TRUE(loopRanOn);
    EXPECT_FALSE(outcome.loopTakenUpAgain);
    EXPECT_TRUE(outcome.terminated);
}

// A close request that waited in the queue while a handler held the thread
// (the user clicked the close box meanwhile) is carried out once the handler
// has returned; after a failure, once its box has been dismissed. Until then
// the window stays, behind the box.
TEST(ApplicationEnd, ACloseRequestGivenDuringAFailedRunEndsTheApplicationAfterTheBox)
{
    journal.clear();
    std::size_t boxes = 0;
    bool shownBehindTheBox = false;
    const RunOutcome outcome = RunWith([&boxes, &shownBehindTheBox] {
        BoxWatcher watcher;
        QWidget& window = QtWidgetOf(*Application->MainForm());
        watcher.whileOpen = [&](QMessageBox&) { shownBehindTheBox = window.isVisible(); };
        Application->Dispatch([&window] {
            QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent);
            throw std::runtime_error("run failed");
        });
        boxes = watcher.Boxes().size();
        journal.push_back(window.isVisible() ? "window shown after the box" : "window closed after the box");
    });
    EXPECT_EQ(boxes, 1u);
    EXPECT_TRUE(shownBehindTheBox);
    EXPECT_FALSE(outcome.loopTakenUpAgain);
    EXPECT_TRUE(outcome.terminated);
    EXPECT_EQ(journal, (std::vector<std::string>{"window closed after the box", "run returned", "form 2 destroyed",
                                                 "form 1 destroyed"}));
}

}  // namespace
