#include "platform/DurableFile.h"

#include <windows.h>

#include <system_error>

namespace platform {

namespace {

HANDLE HandleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

[[noreturn]] void ThrowLastError(const std::string& what)
{
    const DWORD error = GetLastError();
    // The one failure a caller tells apart, in the portable spelling.
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
        throw std::system_error(std::make_error_code(std::errc::file_exists), what);
    throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

// Others may read the file, never write, delete or rename it while it is
// open: without FILE_SHARE_DELETE, Windows refuses to remove or move the file
// or its folder for as long as the program holds it. Writing starts at the
// file's end.
HANDLE OpenForAppending(const std::string& path, DWORD creation)
{
    const HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
        SetFilePointerEx(handle, LARGE_INTEGER{}, nullptr, FILE_END);
    return handle;
}

}  // namespace

// A new file's folder entry cannot be flushed on its own on Windows; NTFS
// journals it with the file's metadata, and MOVEFILE_WRITE_THROUGH returns
// only once the new name is on the disk.
DurableFile DurableFile::CreateNew(const std::string& path, std::string_view firstBytes)
{
    const std::string temporary = path + "." + std::to_string(GetCurrentProcessId()) + ".partial";
    const HANDLE written = OpenForAppending(temporary, CREATE_NEW);
    if (written == INVALID_HANDLE_VALUE)
        ThrowLastError(path);
    try {
        DurableFile(reinterpret_cast<std::intptr_t>(written), temporary).Append(firstBytes);
    } catch (...) {
        // Closed by now, so that it can be deleted.
        DeleteFileA(temporary.c_str());
        throw;
    }
    // Without MOVEFILE_REPLACE_EXISTING an existing `path` stays as it is.
    if (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileA(temporary.c_str());
        SetLastError(error);
        ThrowLastError(path);
    }
    const HANDLE handle = OpenForAppending(path, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        DeleteFileA(path.c_str());
        SetLastError(error);
        ThrowLastError(path);
    }
    return DurableFile(reinterpret_cast<std::intptr_t>(handle), path);
}

DurableFile DurableFile::OpenForAppend(const std::string& path)
{
    const HANDLE handle = OpenForAppending(path, OPEN_ALWAYS);
    if (handle == INVALID_HANDLE_VALUE)
        ThrowLastError(path);
    return DurableFile(reinterpret_cast<std::intptr_t>(handle), path);
}

DurableFile::~DurableFile()
{
    if (handle_ != -1)
        CloseHandle(HandleOf(handle_));
}

DurableFile::DurableFile(DurableFile&& other) noexcept : handle_(other.handle_), path_(std::move(other.path_))
{
    other.handle_ = -1;
}

void DurableFile::Append(std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD piece = bytes.size() > MAXDWORD ? MAXDWORD : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(HandleOf(handle_), bytes.data(), piece, &written, nullptr))
            ThrowLastError("WriteFile");
        bytes.remove_prefix(written);
    }
    if (!FlushFileBuffers(HandleOf(handle_)))
        ThrowLastError("FlushFileBuffers");
}

// The handle is open without FILE_SHARE_DELETE (OpenForAppending), so
// Windows itself keeps the file, and its folder, where they are for as long
// as it is open: nothing to ask. (Wine refuses to delete or rename the file,
// but lets its folder be moved.)
bool DurableFile::IsStillAtItsPath() const
{
    return true;
}

}  // namespace platform
