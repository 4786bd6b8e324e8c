#include "platform/SharedLibrary.h"

#include "platform/FullPath.h"

#include <dlfcn.h>
#include <link.h>

namespace platform {

void* SharedLibrary::Open(const std::string& fileName, Lifetime lifetime)
{
    // Local symbols: a library loaded here never lends its symbols to one
    // loaded later, so two clients of the same calls cannot mix.
    const int keep = lifetime == Lifetime::WholeProcess ? RTLD_NODELETE : 0;
    return dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL | keep);
}

SharedLibrary::~SharedLibrary()
{
    // dlclose only drops the reference of a library opened with RTLD_NODELETE.
    dlclose(handle_);
}

void* SharedLibrary::Find(const std::string& name) const
{
    return dlsym(handle_, name.c_str());
}

std::string SharedLibrary::FilePath() const
{
    // The loader's own record of the file: the path it was opened by, or
    // the one its search found.
    link_map* map = nullptr;
    if (dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr || *map->l_name == '\0')
        return std::string();
    return FullPath(map->l_name);
}

}  // namespace platform
