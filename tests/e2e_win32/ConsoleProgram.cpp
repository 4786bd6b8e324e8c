/*
 * Starts a console program with its output and error streams sent to two files, waits without a
 * time limit for it to end, then reads the files back as text. With files in place of pipes,
 * nothing has to drain the streams while the program runs, so a long output cannot block it.
 */
#include "tests/e2e_win32/ConsoleProgram.h"

#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/FixtureError.h"

namespace {

std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

}  // namespace

ConsoleResult RunConsoleProgram(const std::wstring& commandLine, const std::filesystem::path& folder)
{
    // Numbers the files by run: the third call in this process writes stdout3.txt and stderr3.txt,
    // whatever folder it is given.
    static int runs = 0;
    ++runs;
    // The TRUE makes both file handles inheritable; the child gets them only through this and the
    // TRUE for handle inheritance passed to CreateProcessW.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const std::filesystem::path outPath = folder / ("stdout" + std::to_string(runs) + ".txt");
    const std::filesystem::path errPath = folder / ("stderr" + std::to_string(runs) + ".txt");
    const HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE)
        throw FixtureError("cannot create the output files in " + folder.string() + " (error " +
                           std::to_string(GetLastError()) + ")");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line it is given, so it gets a copy that can be
    // modified.
    std::wstring line = commandLine;
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        folder.c_str(), &startup, &process);
    CloseHandle(out);
    CloseHandle(err);
    if (!started)
        throw FixtureError("cannot start " + std::filesystem::path(commandLine).string() + " (error " +
                           std::to_string(GetLastError()) + ")");
    WaitForSingleObject(process.hProcess, INFINITE);
    ConsoleResult result;
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.out = WithoutCarriageReturns(ReadText(outPath));
    result.err = WithoutCarriageReturns(ReadText(errPath));
    return result;
}
