// The program file's icon resource MAINICON: one image of 32 x 32 pixels in
// 16 colours, the picture of app/icons/MainIcon.xpm.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "platform/ProgramPath.h"

namespace {

// The picture as the source tree keeps it: XPM, which is C.
#include "app/icons/MainIcon.xpm"

struct Resource {
    const BYTE* data;
    DWORD size;
};

Resource Find(HMODULE module, LPCSTR name, LPCSTR type)
{
    const HRSRC found = FindResourceA(module, name, type);
    if (found == nullptr)
        return {nullptr, 0};
    return {static_cast<const BYTE*>(LockResource(LoadResource(module, found))), SizeofResource(module, found)};
}

// The XPM's colours as 0xRRGGBB by their key; none for the transparent one.
std::map<char, std::uint32_t> XpmColours(int count)
{
    std::map<char, std::uint32_t> colours;
    for (int i = 1; i <= count; ++i) {
        const std::string line = MainIcon[i];  // "k c #000000" or ". c None"
        const std::string value = line.substr(line.rfind(' ') + 1);
        if (value[0] == '#')
            colours[line[0]] = static_cast<std::uint32_t>(std::stoul(value.substr(1), nullptr, 16));
    }
    return colours;
}

TEST(ProgramIcon, IsTheSourceTreesPictureIn32x32PixelsAnd16Colours)
{
    const std::string program = platform::ProgramFolder() + "\\EmptyTrigger.exe";
    const HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << program;

    const Resource group = Find(module, "MAINICON", RT_GROUP_ICON);
    ASSERT_NE(group.data, nullptr);
    // The icon directory: reserved, type, count, then one entry per image.
    ASSERT_GE(group.size, 6u + 14u);
    EXPECT_EQ(reinterpret_cast<const WORD*>(group.data)[2], 1);
    const BYTE* entry = group.data + 6;
    EXPECT_EQ(entry[0], 32);  // width
    EXPECT_EQ(entry[1], 32);  // height
    EXPECT_EQ(entry[2], 16);  // colours

    const int id = LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group.data), TRUE, 32, 32, 0);
    const Resource image = Find(module, MAKEINTRESOURCEA(id), RT_ICON);
    ASSERT_NE(image.data, nullptr);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image.data);
    ASSERT_EQ(header->biWidth, 32);
    ASSERT_EQ(header->biHeight, 64);  // the picture and its mask
    ASSERT_EQ(header->biBitCount, 4);
    const auto* palette = reinterpret_cast<const RGBQUAD*>(image.data + header->biSize);
    const BYTE* pixels = reinterpret_cast<const BYTE*>(palette + 16);
    const BYTE* mask = pixels + 32 * 16;

    int width = 0;
    int height = 0;
    int colourCount = 0;
    std::istringstream(MainIcon[0]) >> width >> height >> colourCount;
    ASSERT_EQ(width, 32);
    ASSERT_EQ(height, 32);
    const std::map<char, std::uint32_t> colours = XpmColours(colourCount);
    for (int y = 0; y < 32; ++y) {
        // The bottom row comes first.
        const BYTE* pixelRow = pixels + (31 - y) * 16;
        const BYTE* maskRow = mask + (31 - y) * 4;
        for (int x = 0; x < 32; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            const char key = MainIcon[1 + colourCount + y][x];
            const bool transparent = (maskRow[x / 8] >> (7 - x % 8)) & 1;
            const auto found = colours.find(key);
            EXPECT_EQ(transparent, found == colours.end());
            if (found == colours.end())
                continue;
            const int index = (pixelRow[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
            const RGBQUAD colour = palette[index];
            EXPECT_EQ(static_cast<std::uint32_t>(colour.rgbRed << 16 | colour.rgbGreen << 8 | colour.rgbBlue),
                      found->second);
        }
    }
    FreeLibrary(module);
}

}  // namespace
