#pragma once

#include <algorithm>
#include <string>

#include "platform/ProgramPath.h"

// A program's path and the title it gives.
struct TitleCase {
    const char* programPath;
    const char* title;
};

// A path written with "/" as this system writes it.
inline std::string NativePath(std::string path)
{
    std::replace(path.begin(), path.end(), '/', platform::kPathSeparator);
    return path;
}
