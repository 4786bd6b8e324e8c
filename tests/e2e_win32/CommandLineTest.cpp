// emptytrigger-cli.exe under Wine where Windows differs: a backup is named
// in full, and one that would lie in a folder of the system's own
// (Program Files, the Windows folder, where an administrator's console
// starts) is warned of; the build says which it is.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/e2e_win32/CliFolder.h"

namespace {

std::string SystemFolder(int which)
{
    char path[MAX_PATH] = {};
    EXPECT_EQ(SHGetFolderPathA(nullptr, which, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    return path;
}

// A folder under Program Files, for the test's time.
class FolderUnderProgramFiles {
public:
    FolderUnderProgramFiles()
        : path_(SystemFolder(CSIDL_PROGRAM_FILES) + "\\EmptyTrigger test " + std::to_string(GetCurrentProcessId()))
    {
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~FolderUnderProgramFiles()
    {
        DeleteFileA((path_ + "\\b.sql").c_str());
        RemoveDirectoryA(path_.c_str());
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

TEST(CommandLineTest, ABackupUnderProgramFilesIsNamedInFullAndWarnedOf)
{
    const CliFolder shop;
    const FolderUnderProgramFiles folder;
    const std::string backup = folder.Path() + "\\b.sql";

    const ConsoleResult run = shop.Cli("run --backup \"" + backup + "\"");

    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.out.find("\nBackup: " + backup + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("The backup file '" + backup + "' lies under " + SystemFolder(CSIDL_PROGRAM_FILES) +
                           ", a folder of the system's own"),
              std::string::npos)
        << run.out;
}

TEST(CommandLineTest, CheckInTheSystemFolderWarnsOfIt)
{
    const CliFolder shop;
    const std::string windows = SystemFolder(CSIDL_WINDOWS);

    const ConsoleResult check = shop.Cli("check", windows + "\\system32");
    const ConsoleResult own = shop.Cli("check");

    EXPECT_EQ(check.exitCode, 0u) << check.out;
    EXPECT_NE(check.out.find("warn  backup       the current folder lies under " + windows), std::string::npos)
        << check.out;
    EXPECT_NE(own.out.find("ok    backup       a backup can be written in the current folder"), std::string::npos)
        << own.out;
}

TEST(CommandLineTest, TheVersionNamesTheBuild)
{
    const CliFolder shop;

    const ConsoleResult version = shop.Cli("--version");

    EXPECT_EQ(version.exitCode, 0u);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("emptytrigger-cli [0-9]+\\.[0-9]+\\.[0-9]+ \\(commit "
                                                         "([0-9a-f]{8,}(-dirty)?|unknown)\\)\n")))
        << version.out;
}

}  // namespace
