#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/fixtures/FixtureError.h"

// Writes `bytes` into directory/name exactly as given, with no line-end
// translation, since the reader's own line-end handling is under test, and
// returns the file's full path.
inline std::string WriteFile(const std::filesystem::path& directory, const std::string& name, std::string_view bytes)
{
    const std::filesystem::path file = directory / name;
    if (!std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw FixtureError("cannot write " + file.string());
    return file.string();
}
