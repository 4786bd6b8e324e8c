#include "platform/SharedLibrary.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

void* OpenLibrary(const std::string& path, SharedLibrary::Lifetime lifetime)
{
#ifdef _WIN32
    (void)lifetime;  // a library never freed stays for the process
    return LoadLibraryA(path.c_str());
#else
    const int keep = lifetime == SharedLibrary::Lifetime::WholeProcess ? RTLD_NODELETE : 0;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | keep);
#endif
}

bool IsBareName(const std::string& fileName)
{
    return fileName.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::unique_ptr<SharedLibrary> SharedLibrary::Load(const std::string& fileName, Lifetime lifetime)
{
    // An empty name would make dlopen hand back the program itself.
    if (fileName.empty())
        return nullptr;
    void* handle = nullptr;
    // A library installed beside the program wins over one of the same name
    // elsewhere on the system, as on Windows.
    if (IsBareName(fileName))
        handle = OpenLibrary(ProgramFolder() + kPathSeparator + fileName, lifetime);
    if (handle == nullptr)
        handle = OpenLibrary(fileName, lifetime);
    if (handle == nullptr)
        return nullptr;
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, lifetime));
}

SharedLibrary::~SharedLibrary()
{
#ifdef _WIN32
    if (lifetime_ == Lifetime::UntilDestroyed)
        FreeLibrary(static_cast<HMODULE>(handle_));
#else
    // dlclose only drops the reference of a library opened with RTLD_NODELETE.
    dlclose(handle_);
#endif
}

void* SharedLibrary::Find(const std::string& name) const
{
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name.c_str()));
#else
    return dlsym(handle_, name.c_str());
#endif
}

std::string ProgramFilePath()
{
    // Neither call says how long the path is, so the buffer grows until the
    // whole path fits.
    std::vector<char> buffer(256);
    for (;;) {
#ifdef _WIN32
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::string();
        if (length < buffer.size())
            return std::string(buffer.data(), length);
#else
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return std::string();
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
#endif
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramFolder()
{
    const std::string file = ProgramFilePath();
    const std::size_t separator = file.rfind(kPathSeparator);
    return separator == std::string::npos ? std::string() : file.substr(0, separator);
}

}  // namespace platform
