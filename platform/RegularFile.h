#pragma once

#include <cstddef>
#include <string>

namespace platform {

// What a path names, as far as reading it as a file goes.
enum class FileKind {
    Regular,  // a regular file: it was read
    Missing,  // nothing (or a path through something that is no folder)
    Folder,
    Other,  // a pipe, a device, a socket: never waited on, never read
};

// Reads the regular file at `path` whole into `contents`, and tells what the
// path names otherwise, at once: a pipe with no writer does not hold the
// call, and an endless device (/dev/zero) is not read at all. The path is
// taken as the program names files (in the ANSI code page on Windows).
//
// A regular file larger than `maxSize` bytes raises std::system_error with
// std::errc::file_too_large, before or while it is read (a file can grow,
// and some tell no size); one that cannot be opened or read raises
// std::system_error with the system's reason. One definition per system.
FileKind ReadRegularFile(const std::string& path, std::size_t maxSize, std::string& contents);

}  // namespace platform
