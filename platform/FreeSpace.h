#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The bytes that this program may still write in `folder`, on the file
// system that holds it: what the system leaves to a user who is not its
// administrator (a file system keeps some room for that one), and what a
// quota leaves on Windows. The name is read as the program names files (in
// the ANSI code page on Windows). nullopt where the system does not tell.
std::optional<std::uint64_t> FreeBytes(const std::string& folder);

}  // namespace platform
