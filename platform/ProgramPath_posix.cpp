#include "platform/ProgramPath.h"

#include <unistd.h>

#include <vector>

namespace platform {

std::string ProgramFilePath()
{
    // readlink does not say how long the path is, so the buffer grows until
    // the whole path fits.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return std::string();
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
