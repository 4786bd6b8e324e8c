#pragma once

#include <string>

namespace platform {

// The path separator of this platform: "\" on Windows, "/" elsewhere.
inline constexpr char kPathSeparator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif

// The running program's file, as the system knows it (links resolved).
// Empty when the system cannot tell.
std::string ProgramFilePath();

// The folder that holds the program's file, without a trailing separator.
std::string ProgramFolder();

// The last part of `path`, after its last separator.
std::string FileNameOf(const std::string& path);

}  // namespace platform
