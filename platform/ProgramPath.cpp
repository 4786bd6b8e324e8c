/*
 * Splits a path at its last separator: ProgramFolder keeps what precedes it, FileNameOf what
 * follows.
 */
#include "platform/ProgramPath.h"

namespace platform {

std::string ProgramFolder()
{
    const std::string file = ProgramFilePath();
    const std::size_t separator = file.rfind(kPathSeparator);
    return separator == std::string::npos ? std::string() : file.substr(0, separator);
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t separator = path.rfind(kPathSeparator);
    // Without a separator the whole path is already the name.
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace platform
