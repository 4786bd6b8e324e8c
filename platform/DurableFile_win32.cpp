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
    if (error == ERROR_FILE_EXISTS)
        throw std::system_error(std::make_error_code(std::errc::file_exists), what);
    throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

}  // namespace

// A new file's directory entry cannot be flushed on its own on Windows; NTFS
// journals it with the file's metadata, which FlushFileBuffers writes out.
DurableFile DurableFile::CreateNew(const std::string& path)
{
    const HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        ThrowLastError(path);
    return DurableFile(reinterpret_cast<std::intptr_t>(handle));
}

// Opened for appending data alone: every write lands at the end, whatever
// another writer did meanwhile.
DurableFile DurableFile::OpenForAppend(const std::string& path)
{
    const HANDLE handle = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        ThrowLastError(path);
    return DurableFile(reinterpret_cast<std::intptr_t>(handle));
}

DurableFile::~DurableFile()
{
    if (handle_ != -1)
        CloseHandle(HandleOf(handle_));
}

DurableFile::DurableFile(DurableFile&& other) noexcept : handle_(other.handle_)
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

}  // namespace platform
