#include "platform/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

[[noreturn]] void ThrowSystemError(int error, const std::string& what)
{
    throw std::system_error(error, std::generic_category(), what);
}

// A new name lives in its folder; until the folder is synced, a crash can
// lose the name along with everything written to the file.
void SyncFolderOf(const std::string& path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        ThrowSystemError(errno, folder.string());
    const int synced = fsync(descriptor);
    const int error = errno;
    close(descriptor);
    if (synced != 0)
        ThrowSystemError(error, folder.string());
}

// Gives the file `temporary` the name `path`, never taking the name from a
// file that has it.
void NameWithoutReplacing(const std::string& temporary, const std::string& path)
{
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return;
    // Network file systems (NFS, SMB) know no rename that refuses to
    // replace; a second name for the file, which is refused where the name
    // is taken, does the same there.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        ThrowSystemError(errno, path);
    if (link(temporary.c_str(), path.c_str()) != 0)
        ThrowSystemError(errno, path);
    // Should this fail, the file keeps both names and nothing is lost.
    unlink(temporary.c_str());
}

}  // namespace

DurableFile DurableFile::CreateNew(const std::string& path, std::string_view firstBytes)
{
    const std::string temporary = path + "." + std::to_string(getpid()) + ".partial";
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0)
        ThrowSystemError(errno, path);
    DurableFile file(descriptor, path);
    try {
        file.Append(firstBytes);
        NameWithoutReplacing(temporary, path);
    } catch (...) {
        unlink(temporary.c_str());
        throw;
    }
    try {
        SyncFolderOf(path);
    } catch (...) {
        unlink(path.c_str());
        throw;
    }
    return file;
}

DurableFile DurableFile::OpenForAppend(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0)
        ThrowSystemError(errno, path);
    DurableFile file(descriptor, path);
    SyncFolderOf(path);
    return file;
}

DurableFile::~DurableFile()
{
    if (handle_ >= 0)
        close(static_cast<int>(handle_));
}

DurableFile::DurableFile(DurableFile&& other) noexcept : handle_(other.handle_), path_(std::move(other.path_))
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
            ThrowSystemError(errno, "write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (fsync(descriptor) != 0)
        ThrowSystemError(errno, "fsync");
}

// The open file is still linked into some folder, and the path leads to that
// very file (same device, same inode). A removed file has no link left; a
// moved or replaced one, or one whose file system was unmounted lazily,
// is no longer what the path names.
bool DurableFile::IsStillAtItsPath() const
{
    struct stat opened {};
    if (fstat(static_cast<int>(handle_), &opened) != 0)
        ThrowSystemError(errno, "fstat");
    if (opened.st_nlink == 0)
        return false;
    struct stat named {};
    if (stat(path_.c_str(), &named) != 0)
        return false;
    return named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace platform
