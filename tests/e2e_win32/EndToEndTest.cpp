// The real program under Wine, set up in a folder as on a shop's machine,
// driven as a user drives it, against real embedded databases reached
// through the client library stand-in (fbclient.c). The catalog is read
// afterwards through the same client, by the test itself.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "removal/RemovalList.h"
#include "tests/e2e_win32/FailedRun.h"
#include "tests/e2e_win32/ProgramFolder.h"
#include "tests/e2e_win32/ProgramRun.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/FirebirdAttachment.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"
#include "tests/window_win32/RegisteredDefinitions.h"

namespace {

// A database file that is not there, beside one that is.
std::string MissingDatabase(const ProgramFolder& folder)
{
    return folder.DatabasePath() + ".missing";
}

std::string Drivers(const std::string& clientLibrary)
{
    return DriverSection("dbexpint.dll", clientLibrary);
}

TriggerTables TriggersOf(const std::string& database)
{
    // The embedded engine trusts the user name; SYSDBA made the template.
    return FirebirdAttachment(database, "SYSDBA").Triggers();
}

// `triggers` less every entry of the removal list.
TriggerTables WithoutListed(TriggerTables triggers)
{
    for (const RemovalEntry& entry : kRemovalList) {
        const auto found = triggers.find(std::string(entry.trigger));
        if (found != triggers.end() && found->second == entry.table)
            triggers.erase(found);
    }
    return triggers;
}

// Starts the program, presses its button once and waits until it has ended;
// its exit code. Every box it showed meanwhile is in `boxes`.
int PressOnce(const std::string& programPath, std::vector<ProgramRun::Box>& boxes)
{
    ProgramRun program(programPath);
    if (program.MainWindow() == nullptr)
        return -1;
    program.ClickButton();
    const int exitCode = program.ExitCode();
    boxes = program.BoxesAnsweredAtExit();
    return exitCode;
}

// The definition files beside the program, each client library's name once.
class PressTest : public testing::TestWithParam<const char*> {};

TEST_P(PressTest, RemovesTheListedTriggersAndEnds)
{
    ProgramFolder folder("EmptyTrigger.exe", GetParam());
    folder.Write("dbxconnections.ini", ConnectionSection(folder.DatabasePath()).Text());
    folder.Write("dbxdrivers.ini", Drivers(GetParam()));
    const TriggerTables before = TriggersOf(folder.DatabasePath());
    ASSERT_EQ(before.size(), WithoutListed(before).size() + kRemovalList.size());

    std::vector<ProgramRun::Box> boxes;
    EXPECT_EQ(PressOnce(folder.ProgramPath(), boxes), 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(TriggersOf(folder.DatabasePath()), WithoutListed(before));
}

TEST_P(PressTest, WithNoListedTriggerLeftChangesNothing)
{
    ProgramFolder folder("EmptyTrigger.exe", GetParam());
    folder.Write("dbxconnections.ini", ConnectionSection(folder.DatabasePath()).Text());
    folder.Write("dbxdrivers.ini", Drivers(GetParam()));
    {
        FirebirdAttachment database(folder.DatabasePath(), "SYSDBA");
        for (const RemovalEntry& entry : kRemovalList)
            database.Execute("DROP TRIGGER " + std::string(entry.trigger));
    }
    const TriggerTables before = TriggersOf(folder.DatabasePath());
    ASSERT_EQ(before, WithoutListed(before));
    ASSERT_FALSE(before.empty());

    std::vector<ProgramRun::Box> boxes;
    EXPECT_EQ(PressOnce(folder.ProgramPath(), boxes), 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(TriggersOf(folder.DatabasePath()), before);
}

INSTANTIATE_TEST_SUITE_P(WindowsEndToEnd, PressTest, testing::Values("fbclient.dll", "gds32.dll"),
                         [](const testing::TestParamInfo<const char*>& client) {
                             return std::string(client.param).substr(0, std::string(client.param).find('.'));
                         });

// The registry's values name definition files in another folder; those
// beside the program, which name no reachable database, are not read.
TEST(WindowsEndToEnd, RegistryValuesNameTheDefinitionFiles)
{
    ProgramFolder folder("EmptyTrigger.exe", "gds32.dll");
    folder.Write("dbxconnections.ini", ConnectionSection(MissingDatabase(folder)).Text());
    folder.Write("dbxdrivers.ini", Drivers("gds32.dll"));
    const RegisteredDefinitions registered(ConnectionSection(folder.DatabasePath()).Text(), Drivers("gds32.dll"));
    const TriggerTables before = TriggersOf(folder.DatabasePath());

    std::vector<ProgramRun::Box> boxes;
    EXPECT_EQ(PressOnce(folder.ProgramPath(), boxes), 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(TriggersOf(folder.DatabasePath()), WithoutListed(before));
}

// A run that fails shows one box, captioned with the title that the program
// file's name gives, with the database's text; the window stays, and closing
// it ends the program with exit code 0.
TEST(WindowsEndToEnd, FailedRunShowsOneBoxAndTheWindowStays)
{
    struct NameCase {
        const char* fileName;
        const char* title;
    };
    const std::regex text("I/O error during \"open\" operation for file \".*POSDATA\\.FDB\\.missing\"\n"
                          "Error while trying to open file\n"
                          "No such file or directory\\.");
    // TÜV.EXE in the system's code page (Windows-1252 here) gives "Tüv".
    for (const NameCase& name : {NameCase{"EmptyTrigger.exe", "Emptytrigger"}, NameCase{"TOOL.EXE", "Tool"},
                                 NameCase{"T\xDCV.EXE", "T\xFCv"}}) {
        SCOPED_TRACE(name.fileName);
        const FailedRun run = RunThatFails(ProgramFolder(name.fileName, "fbclient.dll"));
        ASSERT_TRUE(run.box.has_value()) << "no box: the program ended with " << run.exitCode;
        EXPECT_EQ(run.box->caption, name.title);
        EXPECT_TRUE(std::regex_match(run.box->text, text)) << run.box->text;
        EXPECT_EQ(run.box->buttons, std::vector<std::string>{"OK"});
        EXPECT_FALSE(run.windowEnabledWhileOpen);
        EXPECT_TRUE(run.windowShownAfterTheBox);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.laterBoxes.empty()) << run.laterBoxes.front().text;
    }
}

// Started minimised, as a shortcut's "Run: Minimised" starts it, the
// program's taskbar entry is minimised and its window out of sight;
// restoring the entry, as a click on it does, brings the window.
TEST(WindowsEndToEnd, StartedMinimisedTheWindowWaitsForTheEntry)
{
    ProgramFolder folder("EmptyTrigger.exe", "fbclient.dll");
    ProgramRun program(folder.ProgramPath(), SW_SHOWMINNOACTIVE);
    const HWND entry = program.WindowCaptioned("Emptytrigger");
    const HWND window = program.WindowCaptioned("FormEmptyTrigger");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(window, nullptr);
    // Waits, a few seconds at the most, for the program to get there.
    const auto eventually = [](const std::function<bool()>& condition) {
        for (int tries = 0; tries < 500 && !condition(); ++tries)
            Sleep(20);
        return condition();
    };
    // Shown minimised once the program's loop runs.
    EXPECT_TRUE(eventually([entry] { return IsIconic(entry) != FALSE; }));
    EXPECT_FALSE(IsWindowVisible(window));

    PostMessageA(entry, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(eventually([window] { return IsWindowVisible(window) != FALSE; }));
    EXPECT_FALSE(IsIconic(entry));
    EXPECT_TRUE(IsWindowVisible(window));
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.ExitCode(), 0);
}

// A call of the client library that the stand-in holds at its first call
// (see fbclient.c): it says when the program waits there, and lets it go on.
class HeldCall {
public:
    HeldCall(const std::string& prefix, const std::string& call)
        : held_(CreateEventA(nullptr, FALSE, FALSE, (prefix + "." + call + ".held").c_str())),
          release_(CreateEventA(nullptr, FALSE, FALSE, (prefix + "." + call + ".release").c_str()))
    {
    }
    ~HeldCall()
    {
        Release();
        CloseHandle(held_);
        CloseHandle(release_);
    }
    HeldCall(const HeldCall&) = delete;
    HeldCall& operator=(const HeldCall&) = delete;

    HANDLE Held() const { return held_; }
    void Release() const { SetEvent(release_); }

private:
    HANDLE held_;
    HANDLE release_;
};

// The end of the log-on as Windows tells it to a program: the question,
// which it stops waiting for after a while, then the end, whose answer it
// waits for; from a thread of this program, as from another process.
class SessionEnd {
public:
    explicit SessionEnd(HWND window)
        : thread_([this, window] {
              DWORD_PTR result = 0;
              SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 500, &result);
              answered_ = SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 120000,
                                              &result) != 0;
              done = true;
          })
    {
    }
    ~SessionEnd()
    {
        if (thread_.joinable())
            thread_.join();
    }

    // Waits for the answer to the end; whether it came.
    bool Answered()
    {
        thread_.join();
        return answered_;
    }

    std::atomic<bool> done = false;

private:
    bool answered_ = false;
    std::thread thread_;
};

// The end of the log-on while a run is in progress, the client holding a
// statement: the window stays and the end waits for the run, which walks
// the whole list; then the connection detaches before the end is answered,
// and the program ends with exit code 0.
TEST(WindowsEndToEnd, TheLogOnsEndDuringARunWaitsForTheRun)
{
    ProgramFolder folder("EmptyTrigger.exe", "fbclient.dll");
    folder.Write("dbxconnections.ini", ConnectionSection(folder.DatabasePath()).Text());
    folder.Write("dbxdrivers.ini", Drivers("fbclient.dll"));
    const TriggerTables before = TriggersOf(folder.DatabasePath());

    const std::string prefix = "EmptyTriggerTest." + std::to_string(GetCurrentProcessId());
    const HeldCall statement(prefix, "isc_dsql_execute");
    const HeldCall detach(prefix, "isc_detach_database");
    std::optional<ProgramRun> program;
    {
        // For the program only: the stand-in in this test program holds nothing.
        const ScopedEnvironmentVariable calls("STANDIN_HOLD_CALLS", "isc_dsql_execute,isc_detach_database");
        const ScopedEnvironmentVariable events("STANDIN_HOLD_EVENTS", prefix);
        program.emplace(folder.ProgramPath());
    }
    const HWND window = program->MainWindow();
    ASSERT_NE(window, nullptr);
    program->ClickButton();
    ASSERT_TRUE(program->WaitFor(statement.Held())) << "the program ended with " << program->ExitCode();

    SessionEnd sessionEnd(window);
    Sleep(200);  // time for the end to reach the program's queue
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(sessionEnd.done);

    statement.Release();
    ASSERT_TRUE(program->WaitFor(detach.Held())) << "the program ended with " << program->ExitCode();
    EXPECT_FALSE(sessionEnd.done);
    detach.Release();
    EXPECT_TRUE(sessionEnd.Answered());
    EXPECT_EQ(program->ExitCode(), 0);
    EXPECT_TRUE(program->BoxesAnsweredAtExit().empty()) << program->BoxesAnsweredAtExit().front().text;
    EXPECT_EQ(TriggersOf(folder.DatabasePath()), WithoutListed(before));
}

}  // namespace
