#include "platform/SystemCodePage.h"

#include <windows.h>

namespace platform {

std::optional<std::string> InSystemCodePage(std::string_view text)
{
    if (text.empty())
        return std::string();
    // Every byte sequence is text of a single-byte code page; a double-byte
    // one (932, 936, 949, 950) has lead bytes that need a second byte.
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0) == 0)
        return std::nullopt;
    return std::string(text);
}

std::string SystemCodePageName()
{
    return "the ANSI code page " + std::to_string(GetACP());
}

}  // namespace platform
