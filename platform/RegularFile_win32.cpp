#include "platform/RegularFile.h"

#include "platform/Folder.h"

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace platform {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// The path is asked about and opened through the ANSI code page, as the
// program names files: std::filesystem would take the same bytes for UTF-8,
// and take a name holding "\x80" (the euro sign) for another file's.
FileKind ReadRegularFile(const std::string& path, std::size_t maxSize, std::string& contents)
{
    // A folder does not open as a file at all (EACCES).
    if (IsFolder(path))
        return FileKind::Folder;
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        const int openError = errno;
        if (openError == ENOENT)
            return FileKind::Missing;
        throw std::system_error(openError, std::generic_category(), path);
    }
    // A device name such as CON or NUL opens too; the console would be read
    // until the user typed an end. Only what lies on a disk is read.
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.get())))) != FILE_TYPE_DISK)
        return FileKind::Other;
    char buffer[8192];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        if (count > maxSize - contents.size())
            throw std::system_error(std::make_error_code(std::errc::file_too_large), path);
        contents.append(buffer, count);
    }
    if (std::ferror(file.get()))
        throw std::system_error(errno, std::generic_category(), path);
    return FileKind::Regular;
}

}  // namespace platform
