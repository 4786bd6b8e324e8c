/*
 * Lays out a program folder with the command-line program and its definition files, then runs that
 * program there and returns its result. The constructor writes the files before Cli can be called.
 */
#include "tests/e2e_win32/CliFolder.h"

#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/FileContents.h"

namespace {

// The tests write their command lines and folders in the ANSI code page;
// widened as CreateProcessA would widen them.
std::wstring Widened(const std::string& text)
{
    // One wide character per byte is room enough, since a double-byte character becomes one; the
    // resize then cuts the rest.
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                             wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

}  // namespace

CliFolder::CliFolder() : folder_("EmptyTrigger.exe", "fbclient.dll")
{
    const std::string program = folder_.ProgramPath();
    // C:\shop\EmptyTrigger.exe gives C:\shop, without the separator.
    path_ = program.substr(0, program.rfind('\\'));
    folder_.Write("emptytrigger-cli.exe", ReadWholeFile(EMPTYTRIGGER_CLI_PATH));
    folder_.Write("dbxconnections.ini", ConnectionSection(folder_.DatabasePath()).Text());
    folder_.Write("dbxdrivers.ini", DriverSection("dbexpint.dll", "fbclient.dll"));
}

ConsoleResult CliFolder::Cli(const std::string& arguments, const std::string& workingFolder) const
{
    // The quotes keep a path with spaces together as one word.
    return RunConsoleProgram(Widened("\"" + path_ + "\\emptytrigger-cli.exe\" " + arguments),
                             Widened(workingFolder.empty() ? path_ : workingFolder));
}

bool CliFolder::HasFile(const std::string& name) const
{
    // True for a folder of that name too.
    return GetFileAttributesA((path_ + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}
