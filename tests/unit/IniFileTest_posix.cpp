#include "platform/IniFile.h"

#include "tests/fixtures/TempDirectory.h"
#include "tests/fixtures/WriteFile.h"
#include "tests/unit/OpenFailure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

const int kFolderOpenError = EISDIR;

namespace {

TEST(IniFileRead, AFileWithoutReadPermissionRaisesEFOpenError)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    TempDirectory folder;
    const std::string path = WriteFile(folder.Path(), "locked.ini", "[S]\na=1\n");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    ExpectOpenFailure([&] { platform::IniFile::Read(path); }, CannotOpenText(path, EACCES));
}

}  // namespace
