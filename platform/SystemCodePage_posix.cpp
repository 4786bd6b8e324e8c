#include "platform/SystemCodePage.h"

#include "platform/CodePage.h"

namespace platform {

std::optional<std::string> InSystemCodePage(std::string_view text)
{
    return ToUtf8(text);
}

std::string SystemCodePageName()
{
    return "UTF-8";
}

}  // namespace platform
