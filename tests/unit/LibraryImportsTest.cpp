// Reading a library file's import list: small Windows and ELF libraries made
// here, whole and spoilt in each part the reader relies on. A spoilt file
// must give "cannot tell", never a list read from the wrong bytes, nor a
// crash (the fuzz harness library_imports tries any bytes).
#include "platform/LibraryImports.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/LibraryFiles.h"
#include "tests/fixtures/TempDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

namespace platform {

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of LibraryImports for a failed comparison to show the two lists. The quotes make an empty name
// visible; one library and no folders print as: libraries { "libc.so.6" } folders { }.
void PrintTo(const LibraryImports& imports, std::ostream* out)
{
    *out << "libraries {";
    for (const std::string& library : imports.libraries)
        *out << " \"" << library << "\"";
    *out << " } folders {";
    for (const std::string& folder : imports.searchFolders)
        *out << " \"" << folder << "\"";
    *out << " }";
}

}  // namespace platform

namespace {

using platform::LibraryImports;
using platform::ReadLibraryImports;

const std::vector<std::string> kTwo = {"KERNEL32.dll", "nosuch.dll"};

LibraryImports Imports(std::vector<std::string> libraries, std::vector<std::string> folders = {})
{
    return LibraryImports{std::move(libraries), std::move(folders)};
}

// Imports({}) and nullopt are different results: the first says that the file was read and imports
// nothing, the second that its list could not be read.
struct Case {
    const char* what;
    std::string bytes;
    std::optional<LibraryImports> expected;  // nullopt: cannot tell
};

void ExpectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(ReadLibraryImports(c.bytes), c.expected) << c.what;
}

// Takes the file by value, so a spoilt case changes its own copy and the original stays whole for
// the next. The offsets in the copy are not adjusted when spoil moves or cuts bytes.
template <typename File>
std::string Spoilt(File file, const std::function<void(File&)>& spoil)
{
    spoil(file);
    return file.bytes;
}

TEST(LibraryImportsTest, AWindowsLibrarysImportDirectoryNamesItsLibraries)
{
    const PeFile pe32 = PortableExecutableImporting(kPeI386, kTwo);
    const PeFile pe = PortableExecutableImporting(kPeAmd64, kTwo);
    using Spoil = std::function<void(PeFile&)>;
    // These cases start from the 64-bit file, so their offsets are those of PE32+:
    // NumberOfRvaAndSizes, for one, lies at 108 in the optional header, not at 92 as in PE32.
    const auto spoilt = [&](const Spoil& spoil) { return Spoilt<PeFile>(pe, spoil); };
    // `descriptors` descriptors naming "a.dll", kept in the headers (which
    // are mapped as they stand), filling the section, with or without the
    // empty one that ends them.
    const auto namedInHeaders = [&](std::size_t descriptors, bool ended) {
        return spoilt([descriptors, ended](PeFile& file) {
            // Offset 0x1F0 is free: the section table ends at 0x188 + 40 = 0x1B0, and the headers
            // end at 0x200. Within the headers an RVA equals the file offset, so 0x1F0 serves as
            // both.
            file.bytes.replace(0x1F0, 6, std::string("a.dll\0", 6));
            const std::size_t size = (descriptors + (ended ? 1 : 0)) * 20;
            // Cutting back to the section's start drops the descriptors and names of kTwo; the
            // second resize then brings in only zeros, the last 20 of which are the empty
            // descriptor when ended is true.
            file.bytes.resize(file.descriptors);
            file.bytes.resize(file.descriptors + size, '\0');
            for (std::size_t i = 0; i < descriptors; ++i) {
                PutValue(file.bytes, file.descriptors + 20 * i + 12, 0x1F0, 4);
                PutValue(file.bytes, file.descriptors + 20 * i + 16, 0x1000, 4);
            }
            // Both the memory size and the file size get the exact length, without rounding to
            // 0x200. For 64 descriptors that is 1280 bytes; rounded up to 1536, the zeros after
            // them would read as the empty descriptor. The import directory's own size field keeps
            // the 60 bytes of kTwo, so a reader that stopped there would return a list where the
            // 64 and 5000 cases expect "cannot tell".
            PutValue(file.bytes, file.sectionTable + 8, size, 4);
            PutValue(file.bytes, file.sectionTable + 16, size, 4);
        });
    };
    // The first group can be read; the second must give nullopt. With the directory count set to
    // 1, the import entry, which is the second, is still filled in but does not count. Spellings
    // that differ only in case are one library, kept as first spelled.
    ExpectCases({
        {"PE32", pe32.bytes, Imports(kTwo)},
        {"PE32+", pe.bytes, Imports(kTwo)},
        {"one library under two spellings",
         PortableExecutableImporting(kPeAmd64, {"KERNEL32.dll", "nosuch.dll", "kernel32.DLL"}).bytes, Imports(kTwo)},
        {"no descriptor before the empty one", PortableExecutableImporting(kPeAmd64, {}).bytes, Imports({})},
        {"no import directory", spoilt([](PeFile& f) { PutValue(f.bytes, f.importDirectoryEntry, 0, 8); }),
         Imports({})},
        {"fewer data directories than the import directory's",
         spoilt([](PeFile& f) { PutValue(f.bytes, f.optionalHeader + 108, 1, 4); }), Imports({})},
        {"a name in the headers", namedInHeaders(1, true), Imports({"a.dll"})},

        {"cut inside the DOS header", pe.bytes.substr(0, 0x30), std::nullopt},
        {"cut inside the optional header", pe.bytes.substr(0, pe.optionalHeader + 40), std::nullopt},
        {"cut inside the section table", pe.bytes.substr(0, pe.sectionTable + 20), std::nullopt},
        {"cut inside the descriptors", pe.bytes.substr(0, pe.descriptors + 30), std::nullopt},
        {"cut inside a name", pe.bytes.substr(0, pe.names + 3), std::nullopt},
        {"the signature's offset past the end", spoilt([](PeFile& f) { PutValue(f.bytes, 0x3C, 0x7FFFFFFF, 4); }),
         std::nullopt},
        {"no PE signature there", spoilt([](PeFile& f) { f.bytes.replace(0x80, 2, "NE"); }), std::nullopt},
        {"an optional header of no known kind",
         spoilt([](PeFile& f) { PutValue(f.bytes, f.optionalHeader, 0x107, 2); }), std::nullopt},
        {"the import directory in no section",
         spoilt([](PeFile& f) { PutValue(f.bytes, f.importDirectoryEntry, 0x9000, 4); }), std::nullopt},
        {"a name past its section", spoilt([](PeFile& f) { PutValue(f.bytes, f.descriptors + 12, 0x20000, 4); }),
         std::nullopt},
        {"a name in the section's memory beyond its file data", spoilt([](PeFile& f) {
             // The section holds 60 bytes of descriptors and 24 of names, rounded to 0x200 in the
             // file. With a memory size of 0x8000, RVA 0x5000 lies 0x4000 into the section: inside
             // its memory, but past the data the file has for it.
             PutValue(f.bytes, f.sectionTable + 8, 0x8000, 4);
             PutValue(f.bytes, f.descriptors + 12, 0x5000, 4);
         }),
         std::nullopt},
        {"the section's data past the end of the file",
         spoilt([](PeFile& f) { PutValue(f.bytes, f.sectionTable + 20, 0x100000, 4); }), std::nullopt},
        {"more sections than the system loads", spoilt([](PeFile& f) { PutValue(f.bytes, 0x86, 0xFFFF, 2); }),
         std::nullopt},
        {"descriptors that run to the section's end", namedInHeaders(64, false), std::nullopt},
        {"more descriptors than any library has", namedInHeaders(5000, true), std::nullopt},
        {"a name with a line end", PortableExecutableImporting(kPeAmd64, {"nosuch\n.dll"}).bytes, std::nullopt},
        {"an empty name", PortableExecutableImporting(kPeAmd64, {"KERNEL32.dll", ""}).bytes, std::nullopt},
        {"a name longer than any file name", PortableExecutableImporting(kPeAmd64, {std::string(5000, 'a')}).bytes,
         std::nullopt},
    });
}

TEST(LibraryImportsTest, AnElfLibrarysDynamicSegmentNamesItsLibrariesAndFolders)
{
    const std::vector<std::string> needed = {"libc.so.6", "libetnosuch.so.1"};
    const ElfOptions options{.needed = needed, .runPath = "$ORIGIN/deps:/opt/firebird/lib"};
    const ElfFile elf = ElfImporting(options);
    using Spoil = std::function<void(ElfFile&)>;
    const auto spoilt = [&](const Spoil& spoil) { return Spoilt<ElfFile>(elf, spoil); };
    // The run path is split at its colons, and $ORIGIN is kept as written, not expanded.
    const LibraryImports expected = Imports(needed, {"$ORIGIN/deps", "/opt/firebird/lib"});
    // The n-th dynamic entry's tag and value.
    const auto entry = [](ElfFile& f, std::size_t n, std::uint64_t tag, std::uint64_t value) {
        // Tag and value take 8 bytes, low byte first, which fits elf but not a 32-bit or
        // big-endian file.
        PutValue(f.bytes, f.dynamic + n * f.entrySize, tag, 8);
        PutValue(f.bytes, f.dynamic + n * f.entrySize + 8, value, 8);
    };
    // In elf, entries 0 and 1 are DT_NEEDED, 2 is DT_RUNPATH, 3 DT_STRTAB, 4 DT_STRSZ and 5
    // DT_NULL. The string table starts with a NUL, so "libc.so.6" is at offset 1. Making entry 5 a
    // DT_NEEDED of offset 1 therefore adds only a duplicate, which is dropped, and a DT_STRSZ of 5
    // leaves "libc" without its end. programHeaders + 56 is the dynamic segment's header.
    ExpectCases({
        {"64-bit", elf.bytes, expected},
        {"32-bit",
         ElfImporting({.wide = false, .machine = kElfI386, .needed = needed, .runPath = options.runPath}).bytes,
         expected},
        {"big-endian", ElfImporting({.bigEndian = true, .needed = needed, .runPath = options.runPath}).bytes, expected},
        {"DT_RPATH alone", ElfImporting({.needed = needed, .rPath = "/opt/old"}).bytes, Imports(needed, {"/opt/old"})},
        {"DT_RUNPATH over DT_RPATH", ElfImporting({.needed = needed, .runPath = "/opt/new", .rPath = "/opt/old"}).bytes,
         Imports(needed, {"/opt/new"})},
        {"one library named twice", ElfImporting({.needed = {"libc.so.6", "libc.so.6"}}).bytes, Imports({"libc.so.6"})},
        {"empty folders in the run path", ElfImporting({.needed = needed, .runPath = ":/opt/x::"}).bytes,
         Imports(needed, {"/opt/x"})},
        {"no dynamic segment", spoilt([](ElfFile& f) { PutValue(f.bytes, f.programHeaders + 56, 4, 4); }), Imports({})},
        {"no DT_NULL before the segment's end", spoilt([&](ElfFile& f) {
             // The last entry, DT_NULL, made a DT_NEEDED of the first name.
             entry(f, 5, 1, 1);
         }),
         expected},

        {"cut inside the header", elf.bytes.substr(0, 40), std::nullopt},
        {"an unknown class", spoilt([](ElfFile& f) { f.bytes[4] = 3; }), std::nullopt},
        {"the program headers past the end", spoilt([](ElfFile& f) { PutValue(f.bytes, 32, 0x7FFFFFFF0, 8); }),
         std::nullopt},
        {"program headers too small", spoilt([](ElfFile& f) { PutValue(f.bytes, 54, 16, 2); }), std::nullopt},
        {"the extended header count", spoilt([](ElfFile& f) { PutValue(f.bytes, 56, 0xFFFF, 2); }), std::nullopt},
        {"the dynamic segment past the end",
         spoilt([](ElfFile& f) { PutValue(f.bytes, f.programHeaders + 56 + 32, 0x100000, 8); }), std::nullopt},
        {"the string table in no loadable segment", spoilt([&](ElfFile& f) { entry(f, 3, 5, 0x900000); }),
         std::nullopt},
        {"the loadable segment past the end",
         spoilt([](ElfFile& f) { PutValue(f.bytes, f.programHeaders + 32, 0x100000, 8); }), std::nullopt},
        {"no string table", spoilt([&](ElfFile& f) { entry(f, 3, 0x6FFFFFFF, 0); }), std::nullopt},
        {"a name past the string table's size", spoilt([&](ElfFile& f) { entry(f, 0, 1, 0x1000); }), std::nullopt},
        {"a name cut by the string table's size", spoilt([&](ElfFile& f) { entry(f, 4, 10, 5); }), std::nullopt},
        {"cut inside a name", elf.bytes.substr(0, elf.strings + 5), std::nullopt},
    });
}

TEST(LibraryImportsTest, WhatIsNoLibraryCannotTell)
{
    const TempDirectory directory;
    const std::string pe = PortableExecutableImporting(kPeAmd64, kTwo).bytes;
    // Comparing the two readers with each other is enough, as the PE32+ case above pins the list
    // for the same bytes.
    EXPECT_EQ(platform::ReadLibraryImportsOfFile(WriteFile(directory.Path() / "library.dll", pe)),
              ReadLibraryImports(pe));
    for (const std::string& text : {std::string("LIBRARY fbclient\n"), std::string(), std::string("MZ")})
        EXPECT_EQ(ReadLibraryImports(text), std::nullopt) << text;
    // A missing file and a folder must give nullopt too, not an empty list, which would mean a
    // library that imports nothing.
    EXPECT_EQ(platform::ReadLibraryImportsOfFile((directory.Path() / "missing.dll").string()), std::nullopt);
    EXPECT_EQ(platform::ReadLibraryImportsOfFile(directory.Path().string()), std::nullopt);
}

}  // namespace
