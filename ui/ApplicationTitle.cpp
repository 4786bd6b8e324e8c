/*
 * Cuts a title out of a program path by narrowing a view, copying only at the end.
 */
#include "ui/ApplicationTitle.h"

#include "platform/CodePage.h"
#include "platform/ProgramPath.h"

std::string ApplicationTitle(std::string_view programPath)
{
    const std::size_t separator = programPath.rfind(platform::kPathSeparator);
    std::string_view name = separator == std::string_view::npos ? programPath : programPath.substr(separator + 1);
    // Without a full stop, find gives npos and the whole name stays.
    name = name.substr(0, name.find('.'));
    return platform::LowerCaseAfterFirstCharacter(name);
}
