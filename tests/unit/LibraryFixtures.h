#pragma once

// Small library files made in memory, with just the parts that the import
// readers look at, laid out as linkers lay them out; each gives where its
// parts lie, for a case that spoils one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline void PutValue(std::string& bytes, std::size_t at, std::uint64_t value, std::size_t count, bool bigEndian = false)
{
    if (bytes.size() < at + count)
        bytes.resize(at + count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t shift = 8 * (bigEndian ? count - 1 - i : i);
        bytes[at + i] = static_cast<char>((value >> shift) & 0xFF);
    }
}

inline constexpr std::uint32_t kPeI386 = 0x014C;
inline constexpr std::uint32_t kPeAmd64 = 0x8664;

struct PeFile {
    std::string bytes;
    std::size_t optionalHeader;
    std::size_t importDirectoryEntry;  // the import directory's RVA, then its size
    std::size_t sectionTable;
    std::size_t descriptors;  // the first import descriptor
    std::size_t names;        // the first library name
};

// A Windows library for `machine` (PE32 for kPeI386, PE32+ otherwise) that
// imports `libraries`: the headers in the first 0x200 bytes, then one
// section, ".idata", at RVA 0x1000, whose data starts at offset 0x400 of
// the file (so that an RVA read as an offset misses), holding the import
// descriptors, the empty one that ends them, and the names.
inline PeFile PortableExecutableImporting(std::uint32_t machine, const std::vector<std::string>& libraries)
{
    constexpr std::size_t kSectionAddress = 0x1000;
    constexpr std::size_t kSectionData = 0x400;
    const bool plus = machine != kPeI386;
    PeFile pe;
    std::string& bytes = pe.bytes;
    bytes = "MZ";
    PutValue(bytes, 0x3C, 0x80, 4);
    PutValue(bytes, 0x80, 0x00004550, 4);  // "PE\0\0"
    PutValue(bytes, 0x84, machine, 2);
    PutValue(bytes, 0x86, 1, 2);  // sections
    const std::size_t optionalSize = plus ? 0xF0 : 0xE0;
    PutValue(bytes, 0x94, optionalSize, 2);
    PutValue(bytes, 0x96, 0x2102, 2);  // a DLL
    pe.optionalHeader = 0x98;
    PutValue(bytes, pe.optionalHeader, plus ? 0x20B : 0x10B, 2);
    PutValue(bytes, pe.optionalHeader + 60, 0x200, 4);              // SizeOfHeaders
    PutValue(bytes, pe.optionalHeader + (plus ? 108 : 92), 16, 4);  // NumberOfRvaAndSizes
    pe.importDirectoryEntry = pe.optionalHeader + (plus ? 112 : 96) + 8;
    pe.sectionTable = pe.optionalHeader + optionalSize;

    pe.descriptors = kSectionData;
    pe.names = kSectionData + 20 * (libraries.size() + 1);
    std::size_t name = pe.names;
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        const std::size_t descriptor = pe.descriptors + 20 * i;
        PutValue(bytes, descriptor + 12, kSectionAddress + (name - kSectionData), 4);  // Name
        PutValue(bytes, descriptor + 16, kSectionAddress, 4);                          // FirstThunk
        bytes.resize(name, '\0');
        bytes += libraries[i];
        bytes += '\0';
        name = bytes.size();
    }
    const std::size_t used = std::max(name, pe.names) - kSectionData;
    const std::size_t rawSize = (used + 0x1FF) / 0x200 * 0x200;
    bytes.resize(kSectionData + rawSize, '\0');
    PutValue(bytes, pe.importDirectoryEntry, kSectionAddress, 4);
    PutValue(bytes, pe.importDirectoryEntry + 4, 20 * (libraries.size() + 1), 4);
    bytes.replace(pe.sectionTable, 8, std::string(".idata\0\0", 8));
    PutValue(bytes, pe.sectionTable + 8, used, 4);  // VirtualSize
    PutValue(bytes, pe.sectionTable + 12, kSectionAddress, 4);
    PutValue(bytes, pe.sectionTable + 16, rawSize, 4);
    PutValue(bytes, pe.sectionTable + 20, kSectionData, 4);
    return pe;
}

inline constexpr std::uint32_t kElfI386 = 3;
inline constexpr std::uint32_t kElfX86_64 = 62;

struct ElfOptions {
    bool wide = true;  // 64-bit
    bool bigEndian = false;
    std::uint32_t machine = kElfX86_64;
    std::vector<std::string> needed{};
    std::string runPath{};  // DT_RUNPATH when not empty
    std::string rPath{};    // DT_RPATH when not empty
};

struct ElfFile {
    std::string bytes;
    std::size_t programHeaders;
    std::size_t dynamic;  // the first dynamic entry
    std::size_t entrySize;
    std::size_t strings;  // the string table, which starts with an empty string
};

// An ELF library: two program headers, a loadable segment over the whole
// file at address 0x10000 and the dynamic segment; the dynamic entries
// (DT_NEEDED for each of `needed`, the run paths, DT_STRTAB, DT_STRSZ,
// DT_NULL), then the string table.
inline ElfFile ElfImporting(const ElfOptions& options)
{
    constexpr std::uint64_t kAddress = 0x10000;
    const bool wide = options.wide;
    const bool big = options.bigEndian;
    const std::size_t word = wide ? 8 : 4;
    ElfFile elf;
    std::string& bytes = elf.bytes;
    bytes = std::string("\x7F"
                        "ELF",
                        4);
    bytes += static_cast<char>(wide ? 2 : 1);
    bytes += static_cast<char>(big ? 2 : 1);
    bytes += '\x01';
    PutValue(bytes, 16, 3, 2, big);  // a shared object
    PutValue(bytes, 18, options.machine, 2, big);
    PutValue(bytes, 20, 1, 4, big);
    const std::size_t headerSize = wide ? 64 : 52;
    const std::size_t programHeaderSize = wide ? 56 : 32;
    elf.programHeaders = headerSize;
    PutValue(bytes, wide ? 32 : 28, elf.programHeaders, word, big);
    PutValue(bytes, wide ? 52 : 40, headerSize, 2, big);
    PutValue(bytes, wide ? 54 : 42, programHeaderSize, 2, big);
    PutValue(bytes, wide ? 56 : 44, 2, 2, big);

    // The strings: "", then each name.
    std::string strings(1, '\0');
    const auto add = [&](const std::string& text) {
        const std::size_t at = strings.size();
        strings += text;
        strings += '\0';
        return at;
    };
    std::vector<std::pair<std::uint64_t, std::uint64_t>> entries;
    for (const std::string& library : options.needed)
        entries.emplace_back(1, add(library));
    if (!options.runPath.empty())
        entries.emplace_back(29, add(options.runPath));
    if (!options.rPath.empty())
        entries.emplace_back(15, add(options.rPath));
    elf.entrySize = 2 * word;
    elf.dynamic = elf.programHeaders + 2 * programHeaderSize;
    elf.strings = elf.dynamic + (entries.size() + 3) * elf.entrySize;
    entries.emplace_back(5, kAddress + elf.strings);
    entries.emplace_back(10, strings.size());
    entries.emplace_back(0, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        PutValue(bytes, elf.dynamic + i * elf.entrySize, entries[i].first, word, big);
        PutValue(bytes, elf.dynamic + i * elf.entrySize + word, entries[i].second, word, big);
    }
    bytes.resize(elf.strings);
    bytes += strings;

    const struct {
        std::uint32_t type;
        std::uint64_t offset;
        std::uint64_t size;
    } segments[] = {{1, 0, bytes.size()}, {2, elf.dynamic, entries.size() * elf.entrySize}};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t header = elf.programHeaders + i * programHeaderSize;
        PutValue(bytes, header, segments[i].type, 4, big);
        PutValue(bytes, header + (wide ? 8 : 4), segments[i].offset, word, big);
        PutValue(bytes, header + (wide ? 16 : 8), kAddress + segments[i].offset, word, big);
        PutValue(bytes, header + (wide ? 32 : 16), segments[i].size, word, big);
        PutValue(bytes, header + (wide ? 40 : 20), segments[i].size, word, big);
    }
    return elf;
}
