// The end of the user's session on a Linux desktop, with the real program
// against real embedded databases: the system asks the program to end
// (SIGTERM as the session ends, SIGHUP, SIGINT), and the display goes (the X
// server killed). In each case the program ends within 5 seconds with the
// database detached, and nothing it leaves behind keeps another program
// from attaching a database with the embedded engine at once.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/e2e/WindowActions.h"
#include "tests/e2e/WindowWait.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/DropRefusal.h"
#include "tests/fixtures/IniFiles.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/support/HeldFirstDrop.h"
#include "tests/support/StatementLog.h"

namespace {

using Window = VirtualDisplay::Window;

constexpr std::chrono::seconds kPrompt{5};
const std::string kBoxTitle = "Emptytrigger";
const std::string kRefused = "REC_MASTERTRIGGER2";

// A shop whose database refuses the drop of the first listed trigger, with
// the recording client logging what reaches the database client. The
// program's run stops there with a failure box while the connection is
// open.
struct RefusingShop {
    RefusingShop() { refusal.Refuse(kRefused); }

    TestDatabase database;
    DropRefusal refusal{database};
    TempDirectory folder;
    ScopedStatementLog log{folder.Path() / "statements.log"};
    IniFiles files{ConnectionSection(database.Path()).Text(),
                   DriverSection(DRIVER_LIBRARY_PATH, RECORDING_CLIENT_PATH)};
};

// The program on a display of its own, its window shown.
struct ProgramOnDisplay {
    ProgramOnDisplay() : program(EMPTYTRIGGER_PATH, {}, display.Name())
    {
        window = WaitForWindow(program, display, "FormEmptyTrigger");
    }

    // Presses the button; the failure box that the refused drop brings.
    Window FailedRun()
    {
        display.Xdotool(kClickButton);
        return WaitForWindow(program, display, kBoxTitle);
    }

    VirtualDisplay display;
    ChildProcess program;
    Window window = 0;
};

// Whether another program attaches another database with the embedded
// engine, and ends, within the prompt limit. A program stuck in the
// engine's shutdown holds the engine's shared files and keeps every other
// embedded attach waiting.
bool AnotherDatabaseAttaches()
{
    TestDatabase other;
    TempDirectory folder;
    const std::filesystem::path script = folder.Path() / "query.sql";
    std::ofstream(script) << "SELECT COUNT(*) FROM RDB$TRIGGERS;\n";
    ChildProcess isql(ISQL_PATH, {"-q", "-user", "SYSDBA", "-i", script.string(), other.Path()}, "");
    return isql.WaitFor(kPrompt) == std::optional<int>(0);
}

// The program ends within the prompt limit with `exitCode`, its last word
// to the database (in the `records` of the statement log) the detach, and
// another program attaches at once.
void ExpectEndedInOrder(ChildProcess& program, int exitCode, const std::function<std::vector<std::string>()>& records)
{
    EXPECT_EQ(program.WaitFor(kPrompt), std::optional<int>(exitCode));
    const std::vector<std::string> afterwards = records();
    ASSERT_FALSE(afterwards.empty());
    EXPECT_EQ(afterwards.back(), "DETACH");
    EXPECT_TRUE(AnotherDatabaseAttaches());
}

// Idle, with the connection open after a failed run: each request to end
// closes the window and detaches, and the program exits with 0.
TEST(SessionEnd, ARequestToEndEndsTheIdleProgramInOrder)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        RefusingShop shop;
        ProgramOnDisplay run;
        ASSERT_NE(run.window, 0u);
        const Window box = run.FailedRun();
        ASSERT_NE(box, 0u);
        run.display.Xdotool("windowfocus --sync " + std::to_string(box) + " key Return");
        ASSERT_TRUE(WaitUntil(run.program, [&] { return run.display.Find(kBoxTitle) == 0; }));

        run.program.Signal(signal);
        ExpectEndedInOrder(run.program, 0, [&] { return shop.log.Records(); });
    }
}

// How the session ends, and the exit code that says so.
struct EndCase {
    const char* name;
    std::function<void(ProgramOnDisplay&)> end;
    int exitCode;
};
const EndCase kEnds[] = {
    {"request to end", [](ProgramOnDisplay& run) { run.program.Signal(SIGTERM); }, 0},
    {"display lost", [](ProgramOnDisplay& run) { run.display.Kill(); }, 1},
};

// A run holds the program's thread; it learns of the session's end between
// two statements. Here the first drop is held in the client while the
// session ends: it completes, nothing more is sent, the program detaches and
// ends, and only that one trigger is gone.
TEST(SessionEnd, ARunStopsAfterTheStatementUnderWay)
{
    for (const EndCase& c : kEnds) {
        SCOPED_TRACE(c.name);
        HeldFirstDrop shop;
        ProgramOnDisplay run;
        ASSERT_NE(run.window, 0u);

        run.display.Xdotool(kClickButton);
        ASSERT_TRUE(shop.WaitUntilHeld());
        c.end(run);
        shop.Release();

        ExpectEndedInOrder(run.program, c.exitCode, [&] { return shop.Records(); });
        const std::vector<std::string> statements = PreparedStatements(shop.Records());
        ASSERT_EQ(statements.size(), 2u);
        EXPECT_EQ(statements.back(), "DROP TRIGGER REC_MASTERTRIGGER2\r\n");
        const TriggerTables triggers = shop.Database().Triggers();
        EXPECT_EQ(triggers.count("REC_MASTERTRIGGER2"), 0u);
        EXPECT_EQ(triggers.size(), 110u);
    }
}

// With the failure box open: a request to end closes the box, and the
// program exits with 0; the X server killed ends it with 1. Either way it
// detaches first.
TEST(SessionEnd, WithTheFailureBoxOpenTheProgramEndsDetached)
{
    for (const EndCase& c : kEnds) {
        SCOPED_TRACE(c.name);
        RefusingShop shop;
        ProgramOnDisplay run;
        ASSERT_NE(run.window, 0u);
        ASSERT_NE(run.FailedRun(), 0u);

        c.end(run);
        ExpectEndedInOrder(run.program, c.exitCode, [&] { return shop.log.Records(); });
    }
}

// A log-out: the request to end and the loss of the display at once, with
// the failure box open. Whichever the program takes first decides the exit
// code (0 for the request, 1 for the display); either way it ends promptly,
// detached. The two race, so the case runs 20 times.
TEST(SessionEnd, ARequestToEndAndALostDisplayAtOnceEndTheProgramPromptly)
{
    RefusingShop shop;
    for (int attempt = 1; attempt <= 20; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const std::size_t recordsBefore = shop.log.Records().size();
        ProgramOnDisplay run;
        ASSERT_NE(run.window, 0u);
        ASSERT_NE(run.FailedRun(), 0u);

        run.program.Signal(SIGTERM);
        run.display.Kill();
        const std::optional<int> exitCode = run.program.WaitFor(kPrompt);
        ASSERT_TRUE(exitCode == 0 || exitCode == 1) << (exitCode ? std::to_string(*exitCode) : "still running");
        const std::vector<std::string> records = shop.log.Records();
        ASSERT_GT(records.size(), recordsBefore);
        EXPECT_EQ(records.back(), "DETACH");
        ASSERT_TRUE(AnotherDatabaseAttaches());
    }
}

}  // namespace
