#pragma once

#include <string>

namespace platform {

// `path` made absolute from the working folder and without "." or ".."
// parts, in the same single-byte text it came in; `path` itself when the
// system cannot tell. For texts that name a file to the user, whatever the
// working folder was.
std::string FullPath(const std::string& path);

}  // namespace platform
