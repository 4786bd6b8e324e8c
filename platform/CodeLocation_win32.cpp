#include "platform/CodeLocation.h"

#include "platform/ProgramPath.h"

#include <windows.h>

#include <vector>

namespace platform {
namespace {

std::string ModuleFilePath(HMODULE module)
{
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::string();
        if (length < buffer.size())
            return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

CodeLocation LocateCode(const void* address)
{
    HMODULE module = nullptr;
    // UNCHANGED_REFCOUNT: only asking, the module stays as loaded as it was.
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (address == nullptr || !GetModuleHandleExA(flags, static_cast<LPCSTR>(address), &module) || module == nullptr)
        return {FileNameOf(ProgramFilePath()), 0};
    // A module's handle is its load address.
    const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module);
    return {FileNameOf(ModuleFilePath(module)), offset};
}

}  // namespace platform
