// The folders of Windows' own, where a backup does not belong, as the
// system names them (under Wine as on Windows).
#include "platform/ProtectedFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

namespace {

std::string Folder(int which)
{
    char path[MAX_PATH] = {};
    EXPECT_EQ(SHGetFolderPathA(nullptr, which, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    return path;
}

TEST(ProtectedFolderTest, ProgramFilesAndTheWindowsFolderAndWhatLiesBelow)
{
    const std::string programFiles = Folder(CSIDL_PROGRAM_FILES);
    const std::string windows = Folder(CSIDL_WINDOWS);
    const struct {
        std::string folder;
        std::optional<std::string> above;
    } cases[] = {
        {programFiles, programFiles},
        {programFiles + "\\EmptyTrigger", programFiles},
        {programFiles + "\\EMPTYTRIGGER\\backups", programFiles},
        {windows + "\\System32", windows},
        {programFiles + "X", std::nullopt},
        {windows + "s", std::nullopt},
        {"C:\\Tavlin\\Backups", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(platform::ProtectedFolderAbove(c.folder), c.above);
    }
    // Windows compares names without regard to case.
    std::string lower = programFiles + "\\shop";
    CharLowerA(lower.data());
    EXPECT_EQ(platform::ProtectedFolderAbove(lower), programFiles);
}

}  // namespace
