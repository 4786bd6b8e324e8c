#pragma once

// The two compiler services the failure classes need, behind one name each:
// a function that is never inlined, and the address its caller returns to.
// GCC and Clang (MinGW included) spell them as builtins, MSVC as intrinsics.
#if defined(__GNUC__) || defined(__clang__)
#define PLATFORM_NOINLINE __attribute__((noinline))
#define PLATFORM_RETURN_ADDRESS() __builtin_return_address(0)
#elif defined(_MSC_VER)
#include <intrin.h>
#define PLATFORM_NOINLINE __declspec(noinline)
#define PLATFORM_RETURN_ADDRESS() _ReturnAddress()
#else
#error "No way to find a caller's address with this compiler"
#endif
