#include "platform/ModuleFile_win32.h"

#include <vector>

namespace platform {

std::string ModuleFilePath(HMODULE module)
{
    // GetModuleFileNameA cuts a path that does not fit without saying how
    // long it is, so the buffer grows until the whole path fits.
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::string();
        if (length < buffer.size())
            return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
