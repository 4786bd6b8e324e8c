#pragma once

#include <cstdint>

// The load address of the running program's own file, as the system's
// loader reports it (one file per system).
std::uintptr_t ProgramLoadAddress();
