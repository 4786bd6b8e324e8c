// The --version line: the program's name, the version the top-level
// project() gives (handed to this test by CMake, not read from the generated
// header) and the commit as the build named it.
#include "version/VersionText.h"

#include "BuildVersion.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

TEST(VersionText, NamesTheProgramTheProjectsVersionAndTheBuildsCommit)
{
    EXPECT_EQ(kProductName, PROJECT_NAME_TEXT);
    EXPECT_EQ(kVersion, PROJECT_VERSION_TEXT);

    // A commit is git's abbreviated name, marked when the tree had changes,
    // or "unknown" outside a checkout; never empty, never free text.
    const std::string commit(BuildCommit());
    EXPECT_TRUE(std::regex_match(commit, std::regex("[0-9a-f]{8,40}(-dirty)?|unknown"))) << commit;

    EXPECT_EQ(VersionText("emptytrigger-cli"),
              std::string("emptytrigger-cli ") + PROJECT_VERSION_TEXT + " (commit " + commit + ")");
}

}  // namespace
