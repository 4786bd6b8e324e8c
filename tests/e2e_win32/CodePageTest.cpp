// The real program under a double-byte ANSI code page (932, Japanese), as
// Wine gives it to a process started in a Japanese locale: this test program
// and the program it starts both run in it. Many characters of these code
// pages end in the byte of the path separator, "\" (0x5C); such a byte
// separates nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <regex>

#include "tests/e2e_win32/FailedRun.h"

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
    const FailedRun run = RunThatFails(ProgramFolder(kProgramName, "fbclient.dll", kFolderName));
    ASSERT_TRUE(run.box.has_value()) << "no box: the program ended with " << run.exitCode;
    EXPECT_EQ(run.box->caption, kTitle);
    // The database's text; its last line, the system's own, is Japanese here.
    const std::regex missingDatabase("^I/O error during \"open\" operation for file \".*POSDATA\\.FDB\\.missing\"\n"
                                     "Error while trying to open file\n");
    EXPECT_TRUE(std::regex_search(run.box->text, missingDatabase)) << run.box->text;
    EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
