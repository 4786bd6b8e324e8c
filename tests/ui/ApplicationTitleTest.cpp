#include <gtest/gtest.h>

#include <string>

#include "ui/ApplicationTitle.h"

namespace {

struct TitleCase {
    const char* programPath;
    const char* title;
};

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
        // Only ASCII letters change case; other bytes stay as they are.
        {"\xC9LAN.EXE", "\xC9lan"},
        {"X\xC9LAN", "X\xC9lan"},
        {"9LIVES", "9lives"},
        {".hidden", ""},
        {"", ""},
    };
    for (const TitleCase& c : cases)
        EXPECT_EQ(ApplicationTitle(c.programPath), c.title) << c.programPath;
}

}  // namespace
