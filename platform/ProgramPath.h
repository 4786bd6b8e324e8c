#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// Where the last part of `path` begins: just after its last separator, or 0
// when it has none. A path is text in the system's code page; on Windows a
// double-byte character of the ANSI code page (932, 936, 950) may have the
// separator's byte as its second byte, and then separates nothing.
std::size_t FileNameStart(std::string_view path);

// The last part of `path`, after its last separator.
std::string FileNameOf(std::string_view path);

// The part of `path` before its last separator; empty when it has none.
std::string FolderOf(std::string_view path);

}  // namespace platform
