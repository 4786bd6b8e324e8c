#include "ui/ApplicationTitle.h"

#include "platform/ProgramPath.h"

std::string ApplicationTitle(std::string_view programPath)
{
    const std::size_t separator = programPath.rfind(platform::kPathSeparator);
    std::string_view name = separator == std::string_view::npos ? programPath : programPath.substr(separator + 1);
    name = name.substr(0, name.find('.'));

    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z')
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
    }
    return title;
}
