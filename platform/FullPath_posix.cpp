/*
 * Resolves a path by its text alone: ".." parts go without symbolic links being followed.
 */
#include "platform/FullPath.h"

#include <filesystem>

namespace platform {

std::string FullPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace platform
