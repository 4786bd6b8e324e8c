#include "platform/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

[[noreturn]] void ThrowSystemError(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// A new name lives in its directory; until the directory is synced, a crash
// can lose the file along with everything written to it.
void SyncDirectoryOf(const std::string& path)
{
    std::filesystem::path directory = std::filesystem::path(path).parent_path();
    if (directory.empty())
        directory = ".";
    const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        ThrowSystemError(directory.string());
    const int synced = fsync(descriptor);
    const int error = errno;
    close(descriptor);
    if (synced != 0)
        throw std::system_error(error, std::generic_category(), directory.string());
}

}  // namespace

DurableFile DurableFile::CreateNew(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0)
        ThrowSystemError(path);
    DurableFile file(descriptor);
    SyncDirectoryOf(path);
    return file;
}

DurableFile DurableFile::OpenForAppend(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0)
        ThrowSystemError(path);
    DurableFile file(descriptor);
    SyncDirectoryOf(path);
    return file;
}

DurableFile::~DurableFile()
{
    if (handle_ >= 0)
        close(static_cast<int>(handle_));
}

DurableFile::DurableFile(DurableFile&& other) noexcept : handle_(other.handle_)
{
    other.handle_ = -1;
}

void DurableFile::Append(std::string_view bytes)
{
    const int descriptor = static_cast<int>(handle_);
    // One call writes it all unless the disk fills up or a signal cuts it
    // short; the rest then follows on.
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ThrowSystemError("write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (fsync(descriptor) != 0)
        ThrowSystemError("fsync");
}

}  // namespace platform
