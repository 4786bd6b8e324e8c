#include "platform/FullPath.h"

#include <windows.h>

#include <vector>

namespace platform {

// The system's own resolution, in the ANSI code page: std::filesystem takes
// a narrow path for UTF-8 here and would hand a name such as "caf\xE9" back
// as other bytes.
std::string FullPath(const std::string& path)
{
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        // The length asked for includes the terminating NUL; the length of
        // a path that fit does not.
        const DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0)
            return path;
        if (length < buffer.size())
            return std::string(buffer.data(), length);
        buffer.resize(length);
    }
}

}  // namespace platform
