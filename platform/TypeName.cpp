#include "platform/TypeName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace platform {

// GCC and Clang, MinGW's included, share the Itanium C++ ABI and its
// demangler.
std::string TypeNameOf(const std::type_info& type)
{
    const char* mangled = type.name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                               &std::free);
    return status == 0 && readable ? readable.get() : mangled;
}

}  // namespace platform
