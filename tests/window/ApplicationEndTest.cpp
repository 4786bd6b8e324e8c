// How the message loop ends, each case with an application object of its
// own, made and destroyed by the test as the program's entry does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

#include "app/FrmEmptyTrigger.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/IniFiles.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/support/HeldFirstDrop.h"
#include "tests/support/StatementLog.h"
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

// Shutdown takes the main window's button first, as a window takes its
// child controls with it, and only then its other components, last created
// first: the query, which ends its open result, then the connection, which
// detaches. The button's end is written into the statement log, beside what
// the query and the connection send.
TEST(ApplicationEnd, ShutdownEndsTheButtonThenTheQueryThenTheConnection)
{
    TestDatabase database;
    TempDirectory logFolder;
    ScopedStatementLog log(logFolder.Path() / "statements.log");
    IniFiles files(ConnectionSection(database.Path()).Text(),
                   DriverSection(DRIVER_LIBRARY_PATH, RECORDING_CLIENT_PATH));
    static char name[] = "application_end_tests";
    char* argv[] = {name, nullptr};
    int argc = 1;
    {
        TApplication application(argc, argv);
        application.Initialize();
        TFormEmptyTrigger* form = nullptr;
        application.CreateForm(form);
        // As after the last probe of a run: the connection open, the query
        // open on its result.
        ASSERT_TRUE(form->IsTriggerAbsent("NO_SUCH_TABLE", "NO_SUCH_TRIGGER"));
        QObject::connect(&QtWidgetOf(form->Button1), &QObject::destroyed, [&log] {
            std::ofstream(log.Path(), std::ios::binary | std::ios::app) << "BUTTON DESTROYED" << '\0';
        });
    }

    const std::vector<std::string> records = log.Records();
    const auto at = [&records](const std::string& record) {
        return std::find(records.begin(), records.end(), record) - records.begin();
    };
    const auto button = at("BUTTON DESTROYED");
    const auto detach = at("DETACH");
    ASSERT_LT(button, static_cast<std::ptrdiff_t>(records.size()));
    ASSERT_LT(detach, static_cast<std::ptrdiff_t>(records.size()));
    // The probe's result was still open: the query ends it (its commit)
    // after the button and before the detach.
    const auto queryEnd = std::find(records.begin() + button, records.end(), "COMMIT") - records.begin();
    EXPECT_LT(button, queryEnd);
    EXPECT_LT(queryEnd, detach);
}

// The system asks the program to end (SIGTERM as the session ends, SIGHUP,
// SIGINT), idle or with a failure box open: the box closes by itself, and
// the loop ends as it ends on the quit request, the forms going after it.
// The signal is sent to the program's thread, as the system may hand it to
// any thread of the process that does not block it.
TEST(ApplicationEnd, TheSystemsRequestToEndClosesTheBoxAndEndsTheApplication)
{
    const pthread_t programThread = pthread_self();
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        for (const bool boxOpen : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (boxOpen ? ", box open" : ", idle"));
            journal.clear();
            bool boxWasOpen = false;
            const RunOutcome outcome = RunWith([&] {
                // Bounds the test should the request go unheard.
                QTimer::singleShot(std::chrono::seconds(10), [] {
                    journal.push_back("not ended");
                    Application->Terminate();
                });
                if (!boxOpen) {
                    pthread_kill(programThread, signal);
                    return;
                }
                QTimer* const whileOpen = new QTimer(qApp);
                QObject::connect(whileOpen, &QTimer::timeout, [&, whileOpen] {
                    for (QWidget* window : QApplication::topLevelWidgets()) {
                        if (qobject_cast<QMessageBox*>(window) != nullptr && window->isVisible()) {
                            boxWasOpen = true;
                            whileOpen->deleteLater();
                            pthread_kill(programThread, signal);
                            return;
                        }
                    }
                });
                whileOpen->start(10);
                Application->Dispatch([] { throw std::runtime_error("run failed"); });
                journal.push_back("box closed");
            });
            EXPECT_EQ(boxWasOpen, boxOpen);
            EXPECT_TRUE(outcome.terminated);
            EXPECT_FALSE(outcome.loopTakenUpAgain);
            std::vector<std::string> expected{"run returned", "form 2 destroyed", "form 1 destroyed"};
            if (boxOpen)
                expected.insert(expected.begin(), "box closed");
            EXPECT_EQ(journal, expected);
        }
    }
}

// A failure that escapes a handler once the session is ending finds nobody
// to answer a box: its text goes to the standard error stream, the
// session's log.
TEST(ApplicationEnd, AFailureAsTheSessionEndsGoesToStandardError)
{
    std::size_t boxes = 0;
    std::string written;
    RunWith([&boxes, &written] {
        pthread_kill(pthread_self(), SIGTERM);
        ASSERT_TRUE(Application->SessionEnding());
        const BoxWatcher watcher;
        testing::internal::CaptureStderr();
        Application->Dispatch([] { throw std::runtime_error("The run failed"); });
        written = testing::internal::GetCapturedStderr();
        boxes = watcher.Boxes().size();
    });
    EXPECT_EQ(boxes, 0u);
    EXPECT_EQ(written, "application_end_tests: The run failed.\n");
}

// A run holds the thread, so it learns of the session's end between its
// statements: the statement under way (here the first drop, held in the
// client until the request has been made) completes, nothing more is sent,
// and the shutdown ends the query and detaches. What was dropped stays
// dropped.
TEST(ApplicationEnd, ARunStopsAfterTheStatementUnderWayAsTheSessionEnds)
{
    static char name[] = "application_end_tests";
    char* argv[] = {name, nullptr};
    int argc = 1;
    HeldFirstDrop shop;
    std::vector<std::string> whileRunning;
    {
        TApplication application(argc, argv);
        application.Initialize();
        TFormEmptyTrigger* form = nullptr;
        application.CreateForm(form);

        const pthread_t programThread = pthread_self();
        std::thread requester([&shop, programThread] {
            shop.WaitUntilHeld();
            pthread_kill(programThread, SIGTERM);
            shop.Release();
        });
        QTimer::singleShot(0, [form] { QtWidgetOf(form->Button1).click(); });
        application.Run();
        requester.join();
        EXPECT_TRUE(application.SessionEnding());
        whileRunning = shop.Records();
    }

    // The probe of entry 1 and its drop, committed; the shutdown then adds
    // no statement, only the detach.
    const std::vector<std::string> statements = PreparedStatements(whileRunning);
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements.back(), "DROP TRIGGER REC_MASTERTRIGGER2\r\n");
    EXPECT_EQ(whileRunning.back(), "COMMIT");
    const std::vector<std::string> records = shop.Records();
    EXPECT_EQ(PreparedStatements(records), statements);
    EXPECT_EQ(records.back(), "DETACH");
    const TriggerTables triggers = shop.Database().Triggers();
    EXPECT_EQ(triggers.count("REC_MASTERTRIGGER2"), 0u);
    EXPECT_EQ(triggers.count("INSTORAGE_SUBWTSTORY1"), 1u);
    EXPECT_EQ(triggers.size(), 110u);
}

}  // namespace
