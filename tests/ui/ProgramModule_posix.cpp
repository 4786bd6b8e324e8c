#include "tests/ui/ProgramModule.h"

#include <link.h>

// The loader always lists the program first.
std::uintptr_t ProgramLoadAddress()
{
    std::uintptr_t address = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* result) {
            *static_cast<std::uintptr_t*>(result) = info->dlpi_addr;
            return 1;
        },
        &address);
    return address;
}
