#pragma once

#include <memory>
#include <string>

namespace platform {

// A library loaded at run time by file name, unloaded when destroyed.
class SharedLibrary {
public:
    enum class Lifetime {
        UntilDestroyed,
        // Stays mapped after the object is gone: for a library that starts
        // threads of its own, which must not lose their code.
        WholeProcess,
    };

    // Loads `fileName`. A bare name (no folder) is looked for in the
    // program's own folder first, then where the system looks for libraries,
    // as Windows does. nullptr when it cannot be loaded.
    static std::unique_ptr<SharedLibrary> Load(const std::string& fileName,
                                               Lifetime lifetime = Lifetime::UntilDestroyed);

    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The exported symbol of that name, or nullptr.
    void* Find(const std::string& name) const;
    // The full path of the file the system loaded; empty when it cannot tell.
    std::string FilePath() const;

private:
    SharedLibrary(void* handle, Lifetime lifetime) : handle_(handle), lifetime_(lifetime) {}

    // The system's own loading of one file name, as the system searches for
    // it; nullptr on failure. One definition per system.
    static void* Open(const std::string& fileName, Lifetime lifetime);

    void* handle_;
    Lifetime lifetime_;
};

}  // namespace platform
