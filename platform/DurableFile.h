#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// A file written ahead of what depends on it: once Append returns, its bytes
// are on stable storage and survive the program, the machine or the power
// going away. One writer, appending only. Failures are std::system_error.
class DurableFile {
public:
    // Creates `path` holding `firstBytes`, all or nothing: they are written
    // and made durable under a temporary name beside it (`path` with
    // ".<process id>.partial" added), which then takes the name `path`
    // unless something already has it, and the folder's entry is made
    // durable. A failure removes what it made; a crash can leave only the
    // temporary file. So `path` either does not exist or holds `firstBytes`
    // in full. An existing `path` is never touched: std::errc::file_exists.
    static DurableFile CreateNew(const std::string& path, std::string_view firstBytes);
    // Opens `path` for appending, creating it (durably) when it does not
    // exist; what it holds stays as it is.
    static DurableFile OpenForAppend(const std::string& path);

    ~DurableFile();
    DurableFile(DurableFile&& other) noexcept;
    DurableFile& operator=(DurableFile&&) = delete;
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    // Writes `bytes` at the end of the file in one piece, then waits until
    // they are on stable storage.
    void Append(std::string_view bytes);

    // Whether the file that is written is still the one `path` names: a file
    // removed, moved away, replaced or unmounted (with its folder or alone)
    // takes every later write with it, while writing and syncing go on
    // succeeding. One definition per system.
    bool IsStillAtItsPath() const;

private:
    DurableFile(std::intptr_t handle, std::string path) : handle_(handle), path_(std::move(path)) {}

    // The system's handle: a file descriptor, or a Windows HANDLE. -1: none.
    std::intptr_t handle_;
    std::string path_;
};

}  // namespace platform
