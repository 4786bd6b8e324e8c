#pragma once

#include <set>
#include <string>
#include <vector>

// Notes which of some files anybody opens (any process) from its creation on,
// through the kernel's inotify.
class FileOpenWatch {
public:
    explicit FileOpenWatch(const std::vector<std::string>& paths);
    ~FileOpenWatch();
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    // The watched files opened so far.
    std::set<std::string> Opened();

private:
    int fd_;
    std::vector<std::pair<int, std::string>> watches_;
    std::set<std::string> opened_;
};
