#include "platform/FailureTexts.h"

std::string FillSlots(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    auto next = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != values.end()) {
            text += *next++;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string ComponentText(std::string_view componentName, std::string_view text)
{
    std::string result(componentName);
    result += ": ";
    result += text;
    return result;
}
