#pragma once

#include <string>

namespace platform {

// Whether `path` names a folder, the name read as the program names files
// (in the ANSI code page on Windows). False for anything else, or nothing.
bool IsFolder(const std::string& path);

// Whether `path` names a file, the name read as IsFolder reads it: a
// regular file (a link followed to one), on Windows anything there that is
// no folder. False for a folder, or nothing.
bool IsFile(const std::string& path);

// Whether `path` names anything at all (a file, a folder, a link that
// leads nowhere), the name read as IsFolder reads it.
bool NamesAnything(const std::string& path);

}  // namespace platform
