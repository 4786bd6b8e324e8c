#include "platform/DurableFile.h"

#include <gtest/gtest.h>

#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/TempDirectory.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// "created", "exists" or "failed".
std::string Creation(const std::string& path)
{
    try {
        platform::DurableFile::CreateNew(path, "header\n");
    } catch (const std::system_error& failure) {
        return failure.code() == std::errc::file_exists ? "exists" : "failed";
    }
    return "created";
}

// The file appears with its first bytes whole, under its own name only; the
// temporary name it was written under is gone.
TEST(DurableFileTest, CreatesTheFileWithItsFirstBytesAndAppendsToIt)
{
    TempDirectory folder;
    const std::string path = (folder.Path() / "backup.sql").string();
    {
        platform::DurableFile file = platform::DurableFile::CreateNew(path, "header\n");
        EXPECT_EQ(ReadText(path), "header\n");
        file.Append("one\n");
        file.Append("two\n");
        EXPECT_TRUE(file.IsStillAtItsPath());
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"backup.sql"});
    }
    EXPECT_EQ(ReadText(path), "header\none\ntwo\n");
}

// An existing file is never replaced nor written to, and a failure leaves
// nothing behind.
TEST(DurableFileTest, AFailureLeavesNothingAndTouchesNothing)
{
    TempDirectory folder;
    const std::string taken = WriteFile(folder.Path(), "taken.sql", "a technician's notes\n");

    EXPECT_EQ(Creation(taken), "exists");
    EXPECT_EQ(ReadText(taken), "a technician's notes\n");
    EXPECT_EQ(Creation((folder.Path() / "no-such-folder" / "b.sql").string()), "failed");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"taken.sql"});
}

}  // namespace
