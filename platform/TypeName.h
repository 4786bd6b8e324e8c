#pragma once

#include <string>
#include <typeinfo>

namespace platform {

// The C++ name of a type as a reader writes it ("std::runtime_error"), or
// the compiler's own name for it when that cannot be turned into one.
std::string TypeNameOf(const std::type_info& type);

}  // namespace platform
