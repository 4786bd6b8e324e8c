#include "tests/ui/ProgramModule.h"

#include <windows.h>

// A module's handle is its load address; no name asks for the program's.
std::uintptr_t ProgramLoadAddress()
{
    return reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr));
}
