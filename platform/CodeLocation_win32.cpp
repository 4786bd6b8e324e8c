#include "platform/CodeLocation.h"

#include "platform/ModuleFile_win32.h"
#include "platform/ProgramPath.h"

namespace platform {

std::optional<CodeLocation> LocateCode(const void* address)
{
    HMODULE module = nullptr;
    // UNCHANGED_REFCOUNT: only asking, the module stays as loaded as it was.
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (address == nullptr || !GetModuleHandleExA(flags, static_cast<LPCSTR>(address), &module) || module == nullptr)
        return std::nullopt;
    // A module's handle is its load address.
    const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module);
    return CodeLocation{FileNameOf(ModuleFilePath(module)), offset};
}

}  // namespace platform
