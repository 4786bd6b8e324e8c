#include <gtest/gtest.h>

#include "tests/ui/TitleCase.h"
#include "ui/ApplicationTitle.h"

namespace {

TEST(ApplicationTitle, FromTheExecutablesFileName)
{
    const TitleCase cases[] = {
        {"CLEANUP.EXE", "Cleanup"},
        {"cleanup.exe", "cleanup"},
        {"Data.Tool.exe", "Data"},
        {"data.tool.exe", "data"},
        {"TOOL.EXE", "Tool"},
        {"EmptyTrigger", "Emptytrigger"},
        // The folder is no part of the name, full stops in it included.
        {"/opt/Back.Office/TOOL.EXE", "Tool"},
        {"/opt/tools/emptytrigger", "emptytrigger"},
        {"9LIVES", "9lives"},
        {"X-RAY_2", "X-ray_2"},
        {".hidden", ""},
        {"", ""},
    };
    for (const TitleCase& c : cases)
        EXPECT_EQ(ApplicationTitle(NativePath(c.programPath)), c.title) << c.programPath;
}

// A name from Windows is Windows-1252 text: so it is on a Western European
// Windows (and under Wine in an English locale), whose ANSI code page that
// is, and so it is read here where its bytes are not valid UTF-8. The title
// stays in the name's encoding.
TEST(ApplicationTitle, Windows1252LettersAreLetters)
{
    const TitleCase cases[] = {
        {"T\xDCV.EXE", "T\xFCv"},                          // TÜV -> Tüv
        {"\xC9LAN.EXE", "\xC9lan"},                        // ÉLAN -> Élan
        {"X\xC9LAN", "X\xE9lan"},                          // XÉLAN -> Xélan
        {"\xC5\x8A\x8C\x8E\x9F", "\xC5\x9A\x9C\x9E\xFF"},  // ÅŠŒŽŸ -> Åšœžÿ
        {"A\xD7\xDF\x80", "A\xD7\xDF\x80"},                // ×, ß and € have no lower case of their own
        {"/opt/\xC4RGER/T\xDCV", "T\xFCv"},
    };
    for (const TitleCase& c : cases)
        EXPECT_EQ(ApplicationTitle(NativePath(c.programPath)), c.title) << c.programPath;
}

}  // namespace
