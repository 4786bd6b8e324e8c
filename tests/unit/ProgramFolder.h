#pragma once

#include <filesystem>
#include <string>

#include "platform/ProgramPath.h"

// `fileName` in the folder of the test program, which stands for the
// program's folder here.
inline std::string InProgramFolder(const char* fileName)
{
    return std::filesystem::canonical(UNIT_TESTS_FILE).parent_path().string() + platform::kPathSeparator + fileName;
}
