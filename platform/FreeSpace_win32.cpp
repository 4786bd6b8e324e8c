#include "platform/FreeSpace.h"

#include <windows.h>

namespace platform {

std::optional<std::uint64_t> FreeBytes(const std::string& folder)
{
    ULARGE_INTEGER available{};
    // What the caller may use, a disk quota included; the path may be any
    // folder of the volume, in the ANSI code page as the program names files.
    if (!GetDiskFreeSpaceExA(folder.c_str(), &available, nullptr, nullptr))
        return std::nullopt;
    return static_cast<std::uint64_t>(available.QuadPart);
}

}  // namespace platform
