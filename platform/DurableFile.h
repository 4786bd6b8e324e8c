#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A file written ahead of what depends on it: once Append returns, its bytes
// are on stable storage and survive the program, the machine or the power
// going away. One writer, appending only. Failures are std::system_error.
class DurableFile {
public:
    // Creates `path`, which must not exist yet (an existing file is never
    // touched: std::errc::file_exists), and makes its directory entry durable
    // where the system allows.
    static DurableFile CreateNew(const std::string& path);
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

private:
    explicit DurableFile(std::intptr_t handle) : handle_(handle) {}

    // The system's handle: a file descriptor, or a Windows HANDLE. -1: none.
    std::intptr_t handle_;
};

}  // namespace platform
