#include "platform/ProgramPath.h"

#include "platform/ModuleFile_win32.h"

#include <windows.h>

namespace platform {

std::string ProgramFilePath()
{
    return ModuleFilePath(nullptr);
}

std::size_t FileNameStart(std::string_view path)
{
    // Read from the front, a character at a time: only there is it known
    // whether a byte begins a character or ends a double-byte one.
    std::size_t start = 0;
    for (std::size_t position = 0; position < path.size(); ++position) {
        if (IsDBCSLeadByte(static_cast<BYTE>(path[position])) && position + 1 < path.size())
            ++position;
        else if (path[position] == kPathSeparator)
            start = position + 1;
    }
    return start;
}

}  // namespace platform
