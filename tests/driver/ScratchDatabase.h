#pragma once

#include <filesystem>

// A fresh copy of the driver tests' template database in a directory of its
// own, removed with everything in it when destroyed.
class ScratchDatabase {
public:
    ScratchDatabase();
    ~ScratchDatabase();

    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const std::filesystem::path& Directory() const { return directory_; }
    // A path without a host, which the client opens with the embedded engine.
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path directory_;
    std::filesystem::path path_;
};
