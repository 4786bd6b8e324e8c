#pragma once

#include <filesystem>

#include "tests/fixtures/TempDirectory.h"

// A fresh copy of the driver tests' template database in a directory of its
// own, removed with everything in it when destroyed.
class ScratchDatabase {
public:
    ScratchDatabase();

    const std::filesystem::path& Directory() const { return directory_.Path(); }
    // A path without a host, which the client opens with the embedded engine.
    const std::filesystem::path& Path() const { return path_; }

private:
    TempDirectory directory_;
    std::filesystem::path path_;
};
