#include "tests/e2e_win32/CliFolder.h"

#include <fstream>
#include <sstream>

#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/FixtureError.h"

namespace {

std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

}  // namespace

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw FixtureError("cannot read " + path);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Each run writes its output to files of its own: a program that used the embedded engine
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

CliFolder::CliFolder() : folder_("EmptyTrigger.exe", "fbclient.dll")
{
    const std::string program = folder_.ProgramPath();
    path_ = program.substr(0, program.rfind('\\'));
    folder_.Write("emptytrigger-cli.exe", ReadFileBytes(EMPTYTRIGGER_CLI_PATH));
    folder_.Write("dbxconnections.ini", ConnectionSection(folder_.DatabasePath()).Text());
    folder_.Write("dbxdrivers.ini", DriverSection("dbexpint.dll", "fbclient.dll"));
}

ConsoleResult CliFolder::Cli(const std::string& arguments, const std::string& workingFolder) const
{
    return RunConsoleProgram("\"" + path_ + "\\emptytrigger-cli.exe\" " + arguments,
                             workingFolder.empty() ? path_ : workingFolder);
}

bool CliFolder::HasFile(const std::string& name) const
{
    return GetFileAttributesA((path_ + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}
