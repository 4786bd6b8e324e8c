#include "platform/IniFile.h"

#include "tests/fixtures/TempDirectory.h"
#include "tests/fixtures/WriteFile.h"
#include "tests/unit/OpenFailure.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>

const int kFolderOpenError = EACCES;

namespace {

// A definition file that another program holds open without sharing it
// (an editor saving it, say) cannot be opened until that program lets go.
TEST(IniFileRead, AFileHeldWithoutSharingRaisesEFOpenError)
{
    TempDirectory folder;
    const std::string path = WriteFile(folder.Path(), "held.ini", "[S]\na=1\n");
    const HANDLE held =
        CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ExpectOpenFailure([&] { platform::IniFile::Read(path); }, CannotOpenText(path, EACCES));
    CloseHandle(held);
    EXPECT_EQ(platform::IniFile::Read(path).Value("S", "a"), "1");
}

}  // namespace
