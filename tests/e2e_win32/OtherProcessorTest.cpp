// The real programs under Wine with a client library of the other processor
// beside them, as on a shop's machine that got the package of the wrong
// kind: the window shows the connect procedure's "Unable to Load", the
// command line and its check say that the library is of the other
// processor and which package to take, and nothing is changed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e_win32/CliFolder.h"
#include "tests/e2e_win32/FailedRun.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/FirebirdAttachment.h"
#include "tests/fixtures/FixtureError.h"

namespace {

// The process's current folder, for the object's lifetime.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder)
    {
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof current, current);
        previous_ = current;
        if (!SetCurrentDirectoryA(folder.c_str()))
            throw FixtureError("cannot change to " + folder);
    }
    ~CurrentFolder() { SetCurrentDirectoryA(previous_.c_str()); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::string previous_;
};

// This build's processor and the other one, as the texts name them.
const std::string kThisProcessor = sizeof(void*) == 8 ? "64-bit" : "32-bit";
const std::string kOtherProcessor = sizeof(void*) == 8 ? "32-bit" : "64-bit";

// The shop's folder for the window and the command line.
class OtherProcessorTest : public testing::Test {
protected:
    ConsoleResult Cli(const std::string& arguments) const { return shop_.Cli(arguments); }

    // Puts the client library of the other processor in place of this one's.
    void TakeOtherProcessorsClient() const
    {
        shop_.Folder().Write("fbclient.dll", ReadWholeFile(OTHER_PROCESSOR_CLIENT_PATH));
    }

    TriggerTables Triggers() const { return FirebirdAttachment(shop_.Folder().DatabasePath(), "SYSDBA").Triggers(); }

    const ProgramFolder& Folder() const { return shop_.Folder(); }
    const std::string& Path() const { return shop_.Path(); }
    bool HasFile(const std::string& name) const { return shop_.HasFile(name); }

private:
    CliFolder shop_;
};

TEST_F(OtherProcessorTest, CommandLineSaysWhichPackageToTake)
{
    // A backup to restore from, made while the right client was there.
    const ConsoleResult backup = Cli("run --backup b.sql");
    ASSERT_EQ(backup.exitCode, 0u) << backup.err;
    const TriggerTables before = Triggers();
    ASSERT_EQ(before.size(), 3u);
    TakeOtherProcessorsClient();
    const std::string text = "fbclient.dll is a " + kOtherProcessor + " library; this is the " + kThisProcessor +
                             " EmptyTrigger: use the " + kOtherProcessor + " package";

    for (const char* arguments : {"plan", "run --backup c.sql", "restore b.sql"}) {
        SCOPED_TRACE(arguments);
        const ConsoleResult refused = Cli(arguments);
        EXPECT_EQ(refused.exitCode, 1u);
        EXPECT_EQ(refused.err, text + "\nRun 'emptytrigger-cli check' to see why.\n");
    }
    const ConsoleResult check = Cli("check");
    EXPECT_EQ(check.exitCode, 1u);
    EXPECT_NE(check.out.find("fail  client       " + text + "\n"), std::string::npos) << check.out;
    EXPECT_EQ(Triggers(), before);
    EXPECT_FALSE(HasFile("c.sql"));
}

TEST_F(OtherProcessorTest, WindowKeepsTheConnectProceduresText)
{
    TakeOtherProcessorsClient();
    // Started in the shop's folder, as from its shortcut. Wine, unlike
    // Windows, goes on searching past a library of the other processor, and
    // would find this test's own client in the folder the program started in.
    const CurrentFolder shopFolder(Path());

    const FailedRun run = RunThatFails(Folder());

    ASSERT_TRUE(run.box.has_value()) << "no box: the program ended with " << run.exitCode;
    EXPECT_EQ(run.box->caption, "Emptytrigger");
    EXPECT_EQ(run.box->text, "Unable to Load fbclient.dll.");
    EXPECT_EQ(run.box->buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.laterBoxes.empty()) << run.laterBoxes.front().text;
}

}  // namespace
