#pragma once

#include <windows.h>

#include <system_error>

// A call of the window system that failed, with the system's error code: a
// window or window class that cannot be made (the system is out of
// resources) leaves the constructor that needed it with this failure.
[[noreturn]] inline void ThrowSystemError(const char* call)
{
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), call);
}
