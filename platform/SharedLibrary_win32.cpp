#include "platform/SharedLibrary.h"

#include "platform/ModuleFile_win32.h"

#include <windows.h>

namespace platform {

void* SharedLibrary::Open(const std::string& fileName, Lifetime /*lifetime*/)
{
    // A library that is never freed stays for the process; see the destructor.
    return reinterpret_cast<void*>(LoadLibraryA(fileName.c_str()));
}

SharedLibrary::~SharedLibrary()
{
    if (lifetime_ == Lifetime::UntilDestroyed)
        FreeLibrary(static_cast<HMODULE>(handle_));
}

void* SharedLibrary::Find(const std::string& name) const
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name.c_str()));
}

std::string SharedLibrary::FilePath() const
{
    return ModuleFilePath(static_cast<HMODULE>(handle_));
}

}  // namespace platform
