// The real program under a double-byte ANSI code page (932, Japanese), as
// Wine gives it to a process started in a Japanese locale: this test program
// and the program it starts both run in it. Many characters of these code
// pages end in the byte of the path separator, "\" (0x5C); such a byte
// separates nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <regex>
#include <string>

#include "tests/e2e_win32/ProgramFolder.h"
#include "tests/e2e_win32/ProgramRun.h"
#include "tests/fixtures/ConnectionSection.h"

namespace {

// In code page 932: the folder 表 and the program ソフト.EXE; 表 and ソ
// each end in 0x5C.
const char* const kFolderName = "\x95\x5C";
const char* const kProgramName = "\x83\x5C\x83\x74\x83\x67.EXE";
const char* const kTitle = "\x83\x5C\x83\x74\x83\x67";

// The definition files beside the program are found, so its folder is
// right: the database they name is not there, and the box says so, captioned
// with the title that the program file's whole name gives.
TEST(DoubleByteCodePage, TheProgramsFolderAndTitleEndAtRealSeparatorsOnly)
{
    ASSERT_EQ(GetACP(), 932u) << "Wine takes the ANSI code page from the locale: run with LC_ALL=ja_JP.UTF-8";
    ProgramFolder folder(kProgramName, "fbclient.dll", kFolderName);
    folder.Write("dbxconnections.ini", ConnectionSection(folder.DatabasePath() + ".missing").Text());
    folder.Write("dbxdrivers.ini", DriverSection("dbexpint.dll", "fbclient.dll"));

    ProgramRun program(folder.ProgramPath());
    const HWND window = program.MainWindow();
    ASSERT_NE(window, nullptr);
    program.ClickButton();
    const std::optional<ProgramRun::Box> box = program.WaitForBox();
    ASSERT_TRUE(box.has_value()) << "no box: the program ended with " << program.ExitCode();
    EXPECT_EQ(box->caption, kTitle);
    EXPECT_TRUE(std::regex_search(box->text, std::regex("POSDATA\\.FDB\\.missing\"\nError while trying to open file")))
        << box->text;
    program.PressOk(*box);
    ASSERT_TRUE(program.WaitUntilEnabled(window));
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.ExitCode(), 0);
}

}  // namespace
