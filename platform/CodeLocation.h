#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Where a piece of code lies: the file name (without folder) of the module,
// the program or a library, that holds it, and its address relative to the
// module's load address.
struct CodeLocation {
    std::string moduleFileName;
    std::uintptr_t offset;
};

// The module holding the code at `address`; none for a null address or one
// that no loaded module holds.
std::optional<CodeLocation> LocateCode(const void* address);

}  // namespace platform
