#include "platform/IniFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace platform {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool IniFile::ReadRegularFile(const std::string& path, std::string* contents)
{
    // A folder, or a device name such as CON or NUL (the console would be
    // read until the user typed an end), is no file to read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        const int openError = errno;
        if (openError == ENOENT)
            return false;
        RaiseCannotOpen(path, openError);
    }
    char buffer[8192];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        AppendRead(path, contents, buffer, count);
    if (std::ferror(file.get()))
        RaiseCannotOpen(path, errno);
    return true;
}

}  // namespace platform
