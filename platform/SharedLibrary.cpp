#include "platform/SharedLibrary.h"

#include "platform/ProgramPath.h"

namespace platform {
namespace {

bool IsBareName(const std::string& fileName)
{
    return fileName.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::unique_ptr<SharedLibrary> SharedLibrary::Load(const std::string& fileName, Lifetime lifetime)
{
    // An empty name would make the loader hand back the program itself.
    if (fileName.empty())
        return nullptr;
    void* handle = nullptr;
    // A library installed beside the program wins over one of the same name
    // elsewhere on the system, as on Windows.
    if (IsBareName(fileName))
        handle = Open(ProgramFolder() + kPathSeparator + fileName, lifetime);
    if (handle == nullptr)
        handle = Open(fileName, lifetime);
    if (handle == nullptr)
        return nullptr;
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, lifetime));
}

}  // namespace platform
