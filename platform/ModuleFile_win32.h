#pragma once

#include <windows.h>

#include <string>

namespace platform {

// The file a loaded module (the program: nullptr, or a DLL) was loaded from;
// empty when the system cannot tell.
std::string ModuleFilePath(HMODULE module);

}  // namespace platform
