// The real programs under Wine with a client library of the other processor
// beside them, as on a shop's machine that got the package of the wrong
// kind: the window shows the connect procedure's "Unable to Load", the
// command line and its check say that the library is of the other
// processor and which package to take, and nothing is changed.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e_win32/FailedRun.h"
#include "tests/e2e_win32/ProgramFolder.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/FirebirdAttachment.h"
#include "tests/fixtures/FixtureError.h"

namespace {

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw FixtureError("cannot read " + path);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// What a console program left: its exit code and its two streams, line
// ends as LF.
struct ConsoleResult {
    DWORD exitCode = 0;
    std::string out;
    std::string err;
};

std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// Runs `commandLine` in `folder` with its output in files there, to its end.
// Each run writes files of its own: a program that used the embedded engine
// is signalled as ended under Wine while the engine still shuts down in its
// process, holding them.
ConsoleResult RunConsoleProgram(const std::string& commandLine, const std::string& folder)
{
    static int runs = 0;
    ++runs;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const std::string outPath = folder + "\\stdout" + std::to_string(runs) + ".txt";
    const std::string errPath = folder + "\\stderr" + std::to_string(runs) + ".txt";
    const HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE err = CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE)
        throw FixtureError("cannot create the output files in " + folder + " (error " + std::to_string(GetLastError()) +
                           ")");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    std::string line = commandLine;
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        folder.c_str(), &startup, &process);
    CloseHandle(out);
    CloseHandle(err);
    if (!started)
        throw FixtureError("cannot start " + commandLine + " (error " + std::to_string(GetLastError()) + ")");
    WaitForSingleObject(process.hProcess, INFINITE);
    ConsoleResult result;
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.out = WithoutCarriageReturns(ReadFileBytes(outPath));
    result.err = WithoutCarriageReturns(ReadFileBytes(errPath));
    return result;
}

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

// The shop's folder: the window program, the driver, the command line and
// the definition files beside them, reaching the database beside them
// through the client stand-in of this build's processor.
class OtherProcessorTest : public testing::Test {
protected:
    OtherProcessorTest() : folder_("EmptyTrigger.exe", "fbclient.dll")
    {
        const std::string program = folder_.ProgramPath();
        path_ = program.substr(0, program.rfind('\\'));
        folder_.Write("emptytrigger-cli.exe", ReadFileBytes(EMPTYTRIGGER_CLI_PATH));
        folder_.Write("dbxconnections.ini", ConnectionSection(folder_.DatabasePath()).Text());
        folder_.Write("dbxdrivers.ini", DriverSection("dbexpint.dll", "fbclient.dll"));
    }

    ConsoleResult Cli(const std::string& arguments) const
    {
        return RunConsoleProgram("\"" + path_ + "\\emptytrigger-cli.exe\" " + arguments, path_);
    }

    // Puts the client library of the other processor in place of this one's.
    void TakeOtherProcessorsClient() const
    {
        folder_.Write("fbclient.dll", ReadFileBytes(OTHER_PROCESSOR_CLIENT_PATH));
    }

    TriggerTables Triggers() const { return FirebirdAttachment(folder_.DatabasePath(), "SYSDBA").Triggers(); }

    const ProgramFolder& Folder() const { return folder_; }
    const std::string& Path() const { return path_; }
    bool HasFile(const std::string& name) const
    {
        return GetFileAttributesA((path_ + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    ProgramFolder folder_;
    std::string path_;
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
        EXPECT_EQ(refused.err, text + "\n");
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
