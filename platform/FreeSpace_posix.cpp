#include "platform/FreeSpace.h"

#include <sys/statvfs.h>

namespace platform {

std::optional<std::uint64_t> FreeBytes(const std::string& folder)
{
    struct statvfs space {};
    if (statvfs(folder.c_str(), &space) != 0)
        return std::nullopt;
    // The blocks left to an unprivileged user, in the file system's units.
    return static_cast<std::uint64_t>(space.f_bavail) * static_cast<std::uint64_t>(space.f_frsize);
}

}  // namespace platform
