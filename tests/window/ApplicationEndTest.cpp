// How the message loop ends on Qt, each case with an application object of
// its own, made and destroyed by the test as the program's entry does: Qt's
// own end of its loop, and against a real database, the order of the
// shutdown and a run that the session's end stops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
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
