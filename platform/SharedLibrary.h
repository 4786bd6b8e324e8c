#pragma once

#include <memory>
#include <string>

namespace platform {

// A library loaded at run time by file name, unloaded when destroyed.
class SharedLibrary {
public:
    // Loads `fileName`. A bare name (no folder) is looked for in the
    // program's own folder first, then where the system looks for libraries,
    // as Windows does. nullptr when it cannot be loaded.
    static std::unique_ptr<SharedLibrary> Load(const std::string& fileName);

    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The exported symbol of that name, or nullptr.
    void* Find(const std::string& name) const;

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

// The running program's file, and the folder that holds it (no trailing separator).
std::string ProgramFilePath();
std::string ProgramFolder();

// The path separator of this platform: "\" on Windows, "/" elsewhere.
inline constexpr char kPathSeparator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif

}  // namespace platform
