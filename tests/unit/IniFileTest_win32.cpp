#include "platform/IniFile.h"

#include "tests/fixtures/TempDirectory.h"
#include "tests/unit/OpenFailure.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

UnopenableFile::UnopenableFile(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + path);
    held_ = file;
}

UnopenableFile::~UnopenableFile()
{
    CloseHandle(held_);
}

int UnopenableFile::Error() const
{
    return EACCES;
}

namespace {

// A folder, and a device name such as NUL or CON (the console would be read
// until the user typed an end), is read as no file, at once. A file whose
// name holds a byte that UTF-8 reads otherwise than the ANSI code page
// (0x80, the euro sign in Windows-1252) is read, not taken for missing.
TEST(IniFileRead, OnlyARegularFileIsRead)
{
    TempDirectory folder;
    const std::string notFiles[] = {folder.MakeFolder("folder.ini"), "NUL"};
    for (const std::string& path : notFiles) {
        EXPECT_TRUE(platform::IniFile::Read(path).Sections().empty()) << path;
        EXPECT_FALSE(platform::IniFile::ReadExisting(path).has_value()) << path;
    }
    // The C library's fopen takes the name in the ANSI code page.
    const std::string euro = folder.MakeFolder("\x80") + "\\dbxdrivers.ini";
    std::FILE* file = std::fopen(euro.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("[S]\r\na=1\r\n", file);
    std::fclose(file);
    EXPECT_EQ(platform::IniFile::Read(euro).Value("S", "a"), "1");
}

}  // namespace
