#pragma once

#include "platform/LibraryImports.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The libraries that the library file at `libraryPath` imports (read from
// the file's own import list, ReadLibraryImports) and that the system would
// not find when it loads it, in the file's order. One level deep: the
// library's own imports, not what those import in turn; a library that is
// found but cannot load for a reason of its own is not told about.
// nullopt when the file's imports cannot be read.
std::optional<std::vector<std::string>> MissingDependencies(const std::string& libraryPath);

// For a library that cannot be loaded: when `fileName` finds a file (as
// FindLibraryFile looks) of this program's processor that imports libraries
// the system would not find, the text that names them
// (FailureTexts::kMissingDependency), with the library's name as given;
// nullopt otherwise.
std::optional<std::string> MissingDependencyText(const std::string& fileName);

// Whether the system's loader would find `name`, imported by the library
// file at `libraryPath` whose imports are `imports`, as it loads that
// library. One definition per system.
bool DependencyFound(const std::string& name, const std::string& libraryPath, const LibraryImports& imports);

}  // namespace platform
