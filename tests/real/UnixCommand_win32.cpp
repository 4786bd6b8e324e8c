#include "tests/real/UnixCommand.h"

#include <windows.h>

#include "tests/fixtures/FixtureError.h"

namespace {

// The builtin's two calls (unixcommand.exports), looked up once.
struct UnixCommandLibrary {
    int(WINAPI* run)(const char* command) = nullptr;
    int(WINAPI* unixPath)(const wchar_t* path, char* buffer, int size) = nullptr;

    UnixCommandLibrary()
    {
        const HMODULE library = LoadLibraryA("unixcommand.dll");
        if (library == nullptr)
            throw FixtureError("cannot load unixcommand.dll (error " + std::to_string(GetLastError()) +
                               "): the test must run under Wine with its builtins on WINEDLLPATH");
        run = reinterpret_cast<decltype(run)>(reinterpret_cast<void*>(GetProcAddress(library, "et_run_unix")));
        unixPath =
            reinterpret_cast<decltype(unixPath)>(reinterpret_cast<void*>(GetProcAddress(library, "et_unix_path")));
        if (run == nullptr || unixPath == nullptr)
            throw FixtureError("unixcommand.dll lacks et_run_unix or et_unix_path");
    }
};

const UnixCommandLibrary& Library()
{
    static const UnixCommandLibrary library;
    return library;
}

}  // namespace

int RunUnixCommand(const std::string& command)
{
    return Library().run(command.c_str());
}

std::string UnixPathOf(const std::filesystem::path& path)
{
    char buffer[4096];
    const std::wstring absolute = std::filesystem::absolute(path).wstring();
    if (!Library().unixPath(absolute.c_str(), buffer, sizeof buffer))
        throw FixtureError("no Linux path for " + path.string());
    return buffer;
}

std::filesystem::path FromUnixPath(const std::string& path)
{
    return path.starts_with('/') ? std::filesystem::path("Z:" + path) : std::filesystem::path(path);
}
