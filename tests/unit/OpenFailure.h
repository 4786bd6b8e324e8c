#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Exception.h"

// The failure a reader raises for a file it cannot open, and a file that
// this system refuses to open.

// A file at `path` (in the system's single-byte text) that exists but that
// cannot be opened for reading while the object lives: on POSIX systems a
// link to itself, which no one opens, not even the superuser (ELOOP); on
// Windows a file that another handle holds without sharing (EACCES), as an
// editor saving it would. One definition per system.
class UnopenableFile {
public:
    explicit UnopenableFile(const std::string& path);
    ~UnopenableFile();
    UnopenableFile(const UnopenableFile&) = delete;
    UnopenableFile& operator=(const UnopenableFile&) = delete;

    // The errno an attempt to open it gives.
    int Error() const;

private:
    void* held_ = nullptr;
};

inline std::string CannotOpenText(const std::string& fullPath, int error)
{
    return "Cannot open file \"" + fullPath + "\". " + std::strerror(error);
}

template <typename Action>
void ExpectOpenFailure(Action action, const std::string& expectedText)
{
    try {
        action();
        ADD_FAILURE() << "no EFOpenError, expected: " << expectedText;
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), expectedText);
    }
}
