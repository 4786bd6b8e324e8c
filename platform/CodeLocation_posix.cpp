#include "platform/CodeLocation.h"

#include "platform/ProgramPath.h"

#include <dlfcn.h>
#include <link.h>

namespace platform {

std::optional<CodeLocation> LocateCode(const void* address)
{
    Dl_info info{};
    link_map* module = nullptr;
    if (address == nullptr || dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 ||
        info.dli_fbase == nullptr || module == nullptr)
        return std::nullopt;
    const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    // The loader knows the program itself (the module without a name of its
    // own) only by the name it was started under, which may be a link; the
    // file's own name is the one to show.
    const bool isProgram = module->l_name == nullptr || *module->l_name == '\0';
    return CodeLocation{FileNameOf(isProgram ? ProgramFilePath() : std::string(info.dli_fname)), offset};
}

}  // namespace platform
