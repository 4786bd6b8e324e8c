#include "platform/IniFile.h"

#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/NonRegularFiles.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/unit/OpenFailure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

// Nothing may exist at the path yet, or symlink fails and the constructor throws. The target is
// resolved from the link's own folder, so the path should be absolute or a bare name; "sub/x"
// would lead to "sub/sub/x" and form no loop.
UnopenableFile::UnopenableFile(const std::string& path)
{
    if (symlink(path.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot make the link " + path);
}

// No handle is held here; the link stays until its folder is removed.
UnopenableFile::~UnopenableFile() = default;

int UnopenableFile::Error() const
{
    return ELOOP;
}

namespace {

// Reading a device would never end (/dev/zero) and opening a pipe would
// wait for a writer that never comes: whatever is not a regular file is
// read as no file, at once, and ReadExisting says there is none.
TEST(IniFileRead, OnlyARegularFileIsRead)
{
    TempDirectory folder;
    std::filesystem::create_directory(folder.Path() / "folder.ini");
    const std::string notFiles[] = {
        (folder.Path() / "folder.ini").string(),
        MakeFifo(folder.Path(), "pipe.ini"),
        MakeSocketFile(folder.Path(), "socket.ini"),
        "/dev/zero",
        "/dev/null",
    };
    for (const std::string& path : notFiles) {
        EXPECT_TRUE(platform::IniFile::Read(path).Sections().empty()) << path;
        EXPECT_FALSE(platform::IniFile::ReadExisting(path).has_value()) << path;
    }
    const std::string empty = WriteFile(folder.Path(), "empty.ini", "");
    EXPECT_TRUE(platform::IniFile::ReadExisting(empty).has_value());
}

TEST(IniFileRead, AFileLargerThanTheBoundIsRefused)
{
    TempDirectory folder;
    constexpr std::uintmax_t bound = platform::IniFile::kMaxFileSize;
    ASSERT_EQ(bound, 16u * 1024 * 1024);
    // The bound itself is still accepted; the refusal begins one byte later.
    const std::string atBound = MakeSparseFile(folder.Path(), "at-bound.ini", bound);
    EXPECT_TRUE(platform::IniFile::Read(atBound).Sections().empty());

    const std::string tooLarge = MakeSparseFile(folder.Path(), "too-large.ini", bound + 1);
    ExpectOpenFailure([&] { platform::IniFile::Read(tooLarge); },
                      "Cannot open file \"" + tooLarge + "\". The file is larger than 16 MiB");
}

TEST(IniFileRead, AFileWithoutReadPermissionRaisesEFOpenError)
{
    // Permission bits do not stop the superuser, so the open below would succeed.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    TempDirectory folder;
    const std::string path = WriteFile(folder.Path(), "locked.ini", "[S]\na=1\n");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    ExpectOpenFailure([&] { platform::IniFile::Read(path); }, CannotOpenText(path, EACCES));
}

}  // namespace
