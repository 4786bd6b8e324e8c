// Every throw expression of the code linked with this library calls the
// C++ runtime's __cxa_throw, which the link redirects here
// (--wrap=__cxa_throw, see CMakeLists.txt): the call's return address is
// noted with the exception object, then the runtime throws as ever.
#include "platform/ThrowSite.h"

#include "platform/Compiler.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

extern "C" {
[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destroy)(void*));
[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type, void (*destroy)(void*));
}

namespace platform {
namespace {

struct Throw {
    const void* object;
    const void* site;
};

// A throw may be followed by others before the first is caught (a
// destructor that throws and catches while the stack unwinds), so a few are
// kept, the oldest overwritten first.
constexpr std::size_t kThrowsKept = 8;
thread_local Throw recentThrows[kThrowsKept];
thread_local std::size_t throwsSeen = 0;

}  // namespace

const void* ThrowSiteOf(const void* exceptionObject)
{
    for (const Throw& thrown : recentThrows) {
        if (exceptionObject != nullptr && thrown.object == exceptionObject)
            return thrown.site;
    }
    return nullptr;
}

}  // namespace platform

void __wrap___cxa_throw(void* object, std::type_info* type, void (*destroy)(void*))
{
    // The call to the runtime never returns, so it may be the throwing
    // function's last instruction, and its return address the first of the
    // next function: one byte back lies within the call itself.
    const auto returnAddress = reinterpret_cast<std::uintptr_t>(PLATFORM_RETURN_ADDRESS());
    platform::recentThrows[platform::throwsSeen++ % platform::kThrowsKept] = {
        object, reinterpret_cast<const void*>(returnAddress - 1)};
    __real___cxa_throw(object, type, destroy);
}
