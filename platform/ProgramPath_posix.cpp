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

std::size_t FileNameStart(std::string_view path)
{
    // UTF-8 never uses the separator's byte inside a character.
    const std::size_t separator = path.rfind(kPathSeparator);
    return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace platform
