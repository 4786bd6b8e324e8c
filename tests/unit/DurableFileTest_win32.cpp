#include "platform/DurableFile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/fixtures/TempDirectory.h"

namespace {

// While the program holds its backup, Windows itself keeps the file where
// it is: it cannot be deleted or renamed. (Windows refuses to move its
// folder as well; Wine does not, so that is not shown here.)
TEST(DurableFileTest, WindowsKeepsTheOpenFileWhereItIs)
{
    TempDirectory folder;
    const std::string path = (folder.Path() / "b.sql").string();
    platform::DurableFile file = platform::DurableFile::CreateNew(path, "header\n");

    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_FALSE(MoveFileExA(path.c_str(), (folder.Path() / "moved.sql").string().c_str(), 0));
    EXPECT_TRUE(file.IsStillAtItsPath());
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
