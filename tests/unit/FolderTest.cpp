#include "platform/Folder.h"

#include <gtest/gtest.h>

#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/TempDirectory.h"

namespace {

// Names are taken as the program gives them: a folder whose name holds
// "\x80" (the euro sign in Windows-1252, no character alone in UTF-8) is a
// folder all the same.
TEST(IsFolder, TellsAFolderFromAFileOrNothing)
{
    TempDirectory folder;
    const std::string file = WriteFile(folder.Path(), "backup.sql", "--");
    const struct {
        std::string path;
        bool isFolder;
    } cases[] = {
        {folder.Path().string(), true},
        {folder.MakeFolder("\x80"), true},
        {file, false},
        {(folder.Path() / "absent").string(), false},
        {file + "/under-a-file", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsFolder(c.path), c.isFolder) << c.path;
}

}  // namespace
