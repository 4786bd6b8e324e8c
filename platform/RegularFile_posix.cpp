#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace platform {
namespace {

class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile() { close(descriptor_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Get() const { return descriptor_; }

private:
    int descriptor_;
};

[[noreturn]] void Fail(int error, const std::string& path)
{
    throw std::system_error(error, std::generic_category(), path);
}

[[noreturn]] void FailTooLarge(const std::string& path)
{
    throw std::system_error(std::make_error_code(std::errc::file_too_large), path);
}

}  // namespace

FileKind ReadRegularFile(const std::string& path, std::size_t maxSize, std::string& contents)
{
    // Opening without blocking: a pipe with no writer would otherwise hold
    // the open until one comes. Whatever is opened is looked at before it
    // is read, and only a regular file is read.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return FileKind::Missing;
        // A socket, or a device with nothing behind it.
        if (error == ENXIO)
            return FileKind::Other;
        Fail(error, path);
    }
    const OpenFile file(descriptor);
    struct stat status {};
    if (fstat(file.Get(), &status) != 0)
        Fail(errno, path);
    if (S_ISDIR(status.st_mode))
        return FileKind::Folder;
    if (!S_ISREG(status.st_mode))
        return FileKind::Other;
    if (static_cast<std::uintmax_t>(status.st_size) > maxSize)
        FailTooLarge(path);

    // The size told is not relied on: a file can grow while it is read, and
    // some (those under /proc) tell none.
    char buffer[8192];
    for (;;) {
        const ssize_t count = read(file.Get(), buffer, sizeof buffer);
        if (count == 0)
            return FileKind::Regular;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno, path);
        }
        if (static_cast<std::size_t>(count) > maxSize - contents.size())
            FailTooLarge(path);
        contents.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace platform
