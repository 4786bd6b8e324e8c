#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a library file says about the libraries the system must load with
// it, read from the file's own headers.
struct LibraryImports {
    // The file names of the libraries it imports, in the order the file
    // lists them, each once (a Windows library may name one twice, in
    // another case).
    std::vector<std::string> libraries;
    // An ELF file's own folders for them (DT_RUNPATH, or DT_RPATH where
    // there is no DT_RUNPATH), as written: "$ORIGIN" not yet replaced.
    // Always empty for a Windows library.
    std::vector<std::string> searchFolders;

    bool operator==(const LibraryImports&) const = default;
};

// The imports of a library file whose whole contents are `file`: a Windows
// (PE) library's import directory, or an ELF library's DT_NEEDED entries.
// Only the imports the system loads with the library count: a Windows
// library's delay-loaded imports are loaded at their first call, if ever,
// and do not stop it from loading.
//
// nullopt when the file cannot tell: neither format, or headers, offsets or
// names that do not hold together (cut short, pointing outside the file,
// out of bounds, without their end). Every offset is checked against the
// file before it is read, and every list is bounded, so that any bytes at
// all give an answer.
std::optional<LibraryImports> ReadLibraryImports(std::string_view file);

// The same for the file at `path`; nullopt as well when it is no regular
// file (a pipe is not waited on, ReadRegularFile), cannot be read, or is
// larger than any library this program would meet.
std::optional<LibraryImports> ReadLibraryImportsOfFile(const std::string& path);

}  // namespace platform
