// The seeds of the library_imports harness. They are library files, so they
// are kept as the code that makes them, from the same small files that the
// import readers' tests use: each Windows and ELF layout the reader tells
// apart, and one Windows library cut short inside its import descriptors.
//
//   fuzz_seeds_library_imports FOLDER    writes the seeds into FOLDER
#include "tests/fixtures/LibraryFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> Seeds()
{
    std::string cut = PortableExecutableImporting(kPeAmd64, {"KERNEL32.dll"}).bytes;
    cut.resize(0x420);
    return {
        {"elf32-rpath.so",
         ElfImporting({.wide = false, .machine = kElfI386, .needed = {"libc.so.6"}, .rPath = "/opt/old"}).bytes},
        {"elf64-big-endian.so", ElfImporting({.bigEndian = true, .needed = {"libfbclient.so.2"}}).bytes},
        {"elf64-runpath.so",
         ElfImporting({.needed = {"libc.so.6", "libtommath.so.1"}, .runPath = "$ORIGIN/lib:/opt/fb"}).bytes},
        {"pe32-two-imports.dll", PortableExecutableImporting(kPeI386, {"KERNEL32.dll", "icuuc30.dll"}).bytes},
        {"pe64-cut.dll", cut},
        {"pe64-three-imports.dll",
         PortableExecutableImporting(kPeAmd64, {"KERNEL32.dll", "api-ms-win-crt-runtime-l1-1-0.dll", "nosuch.dll"})
             .bytes},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds_library_imports FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : Seeds()) {
        std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) {
            std::fprintf(stderr, "fuzz_seeds_library_imports: cannot write %s\n", (folder / name).c_str());
            return 1;
        }
    }
    return 0;
}
