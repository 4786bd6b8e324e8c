#include "platform/IniFile.h"

#include "platform/Folder.h"

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace platform {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// The path is asked about and opened through the ANSI code page, as the
// program names files: std::filesystem would take the same bytes for UTF-8,
// and take a name holding "\x80" (the euro sign) for another file's.
bool IniFile::ReadRegularFile(const std::string& path, std::string* contents)
{
    // A folder does not open as a file at all (EACCES): it is no file.
    if (IsFolder(path))
        return false;
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        const int openError = errno;
        if (openError == ENOENT)
            return false;
        RaiseCannotOpen(path, openError);
    }
    // A device name such as CON or NUL opens too; the console would be read
    // until the user typed an end. Only what lies on a disk is read.
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.get())))) != FILE_TYPE_DISK)
        return false;
    char buffer[8192];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        AppendRead(path, contents, buffer, count);
    if (std::ferror(file.get()))
        RaiseCannotOpen(path, errno);
    return true;
}

}  // namespace platform
