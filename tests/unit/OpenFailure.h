#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Exception.h"

// The failure a reader raises for a file it cannot open, and how this system
// refuses to open one.

// The errno of a folder opened as a file: POSIX systems open it and fail
// only to read it (EISDIR), Windows refuses to open it (EACCES).
extern const int kFolderOpenError;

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
