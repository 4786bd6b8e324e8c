#include "platform/CodePage.h"

#include <windows.h>

namespace platform {

std::string ToUtf8(std::string_view text)
{
    if (text.empty())
        return std::string();
    const int size = static_cast<int>(text.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), wideLength);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string LowerCaseAfterFirstCharacter(std::string_view text)
{
    std::string lowered(text);
    if (lowered.empty())
        return lowered;
    // In a double-byte code page the first character may take two bytes.
    const std::size_t first = static_cast<std::size_t>(CharNextA(lowered.c_str()) - lowered.c_str());
    CharLowerBuffA(lowered.data() + first, static_cast<DWORD>(lowered.size() - first));
    return lowered;
}

// The ANSI code page is the system's; no locale of the C library changes what
// Windows libraries take a text to be.
struct ScopedUtf8Locale::State {};

ScopedUtf8Locale::ScopedUtf8Locale() = default;
ScopedUtf8Locale::~ScopedUtf8Locale() = default;

}  // namespace platform
