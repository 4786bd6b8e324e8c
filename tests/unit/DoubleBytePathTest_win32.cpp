// Paths in the double-byte ANSI code pages of Windows (932 Japanese, 936
// Simplified Chinese, 949 Korean, 950 Traditional Chinese): a character of
// two bytes may have the path separator's byte, "\" (0x5C), as its second,
// and then separates nothing. The program runs once per code page, which
// Wine takes from the locale the program starts in.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ProgramPath.h"
#include "ui/ApplicationTitle.h"

namespace {

struct PathCase {
    const char* path;
    const char* folder;
    const char* fileName;
    const char* title;
};

// Per code page, folders and names whose characters end in 0x5C where the
// code page has such characters; Korean has none, and its cases show that
// the plain rule holds there.
const std::map<UINT, std::vector<PathCase>> kCases = {
    {932,
     {
         // 表 (95 5C) names the folder, ソフト (ソ: 83 5C) the program.
         {"C:\\\x95\x5C\\\x83\x5C\x83\x74\x83\x67.EXE", "C:\\\x95\x5C", "\x83\x5C\x83\x74\x83\x67.EXE",
          "\x83\x5C\x83\x74\x83\x67"},
         // A name that ends in such a character, without an extension.
         {"C:\\Kasse\\\x95\x5C", "C:\\Kasse", "\x95\x5C", "\x95\x5C"},
         // Full-width letters (Ａ: 82 60, Ｂ: 82 61) lower case after the first.
         {"C:\\\x83\x5C\\\x82\x60\x82\x61.EXE", "C:\\\x83\x5C", "\x82\x60\x82\x61.EXE", "\x82\x60\x82\x82"},
     }},
    {936,
     {
         // Two characters of GBK whose second bytes are 0x5C.
         {"C:\\\xB1\x5C\\\xCC\x5C.EXE", "C:\\\xB1\x5C", "\xCC\x5C.EXE", "\xCC\x5C"},
         {"C:\\Kasse\\\xB1\x5C", "C:\\Kasse", "\xB1\x5C", "\xB1\x5C"},
     }},
    {949,
     {
         // 한\글.EXE: no character of this code page ends in 0x5C.
         {"C:\\\xC7\xD1\\\xB1\xDB.EXE", "C:\\\xC7\xD1", "\xB1\xDB.EXE", "\xB1\xDB"},
     }},
    {950,
     {
         // 功 (A5 5C) and 許 (B3 5C).
         {"C:\\\xA5\x5C\\\xB3\x5C.EXE", "C:\\\xA5\x5C", "\xB3\x5C.EXE", "\xB3\x5C"},
         {"C:\\Kasse\\\xA5\x5C", "C:\\Kasse", "\xA5\x5C", "\xA5\x5C"},
     }},
};

TEST(DoubleBytePaths, SplitAtRealSeparatorsOnly)
{
    const auto cases = kCases.find(GetACP());
    ASSERT_NE(cases, kCases.end()) << "code page " << GetACP()
                                   << ": run in a locale of a double-byte code page, such as LC_ALL=ja_JP.UTF-8";
    for (const PathCase& c : cases->second) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::FolderOf(c.path), c.folder);
        EXPECT_EQ(platform::FileNameOf(c.path), c.fileName);
        EXPECT_EQ(ApplicationTitle(c.path), c.title);
    }
}

}  // namespace
