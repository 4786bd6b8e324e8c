#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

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

}  // namespace

bool IniFile::ReadRegularFile(const std::string& path, std::string* contents)
{
    // Opening without blocking: a pipe with no writer would otherwise hold
    // the open until one comes. Whatever is opened is looked at before it
    // is read, and only a regular file is read.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        // ENXIO: a socket, or a device with nothing behind it.
        if (error == ENOENT || error == ENOTDIR || error == ENXIO)
            return false;
        RaiseCannotOpen(path, error);
    }
    const OpenFile file(descriptor);
    struct stat status {};
    if (fstat(file.Get(), &status) != 0)
        RaiseCannotOpen(path, errno);
    if (!S_ISREG(status.st_mode))
        return false;
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxFileSize)
        RaiseTooLarge(path);

    // The size told is not relied on: a file can grow while it is read, and
    // some (those under /proc) tell none. AppendRead stops at the limit.
    char buffer[8192];
    for (;;) {
        const ssize_t count = read(file.Get(), buffer, sizeof buffer);
        if (count == 0)
            return true;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            RaiseCannotOpen(path, errno);
        }
        AppendRead(path, contents, buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace platform
