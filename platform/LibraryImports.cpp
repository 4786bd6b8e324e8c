#include "platform/LibraryImports.h"

#include "platform/RegularFile.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace platform {

namespace {

// Bounds that no real library comes near, so that any input, however
// large its counts claim to be, is read in little time.
constexpr std::size_t kMaxFileSize = std::size_t{512} << 20;
constexpr std::size_t kMaxImports = 4096;
constexpr std::uint64_t kMaxNameLength = 4096;

// A file's bytes, read as little- or big-endian values. A read outside the
// file gives 0 and marks the reader failed, which the callers check before
// they trust what they read.
class Reader {
public:
    Reader(std::string_view file, bool bigEndian) : file_(file), bigEndian_(bigEndian) {}

    bool Has(std::uint64_t offset, std::uint64_t count) const
    {
        return offset <= file_.size() && count <= file_.size() - offset;
    }

    std::uint64_t Unsigned(std::uint64_t offset, std::size_t count)
    {
        if (!Has(offset, count)) {
            failed_ = true;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto byte = static_cast<unsigned char>(file_[offset + (bigEndian_ ? i : count - 1 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }
    std::uint64_t U16(std::uint64_t offset) { return Unsigned(offset, 2); }
    std::uint64_t U32(std::uint64_t offset) { return Unsigned(offset, 4); }
    std::uint64_t U64(std::uint64_t offset) { return Unsigned(offset, 8); }

    bool Failed() const { return failed_; }
    std::uint64_t Size() const { return file_.size(); }

    // The NUL-ended name at `offset`, its end within `limit` bytes and the
    // file; nullopt when it has no end there, is empty or holds a control
    // character, which no library's file name does.
    std::optional<std::string> Name(std::uint64_t offset, std::uint64_t limit) const
    {
        if (offset >= file_.size())
            return std::nullopt;
        const std::string_view rest = file_.substr(offset, std::min<std::uint64_t>(limit, kMaxNameLength + 1));
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos || end == 0)
            return std::nullopt;
        const std::string_view name = rest.substr(0, end);
        if (std::any_of(name.begin(), name.end(), [](char c) {
                const auto byte = static_cast<unsigned char>(c);
                return byte < 0x20 || byte == 0x7F;
            }))
            return std::nullopt;
        return std::string(name);
    }

private:
    std::string_view file_;
    bool bigEndian_;
    bool failed_ = false;
};

// A Windows library: the "MZ" header's last field gives where the "PE\0\0"
// signature stands; the file header, the optional header (PE32 or PE32+)
// with its data directories, the second of which is the import directory,
// then the section table, which maps the directory's addresses in memory
// (RVAs) to offsets in the file. The import directory is an array of
// 20-byte descriptors ended by one without a name, each naming one
// library by the RVA of its name.
std::optional<LibraryImports> PortableExecutableImports(std::string_view file)
{
    constexpr std::uint64_t kSignature = 0x00004550;  // "PE\0\0"
    constexpr std::uint64_t kPe32 = 0x10B;
    constexpr std::uint64_t kPe32Plus = 0x20B;
    constexpr std::uint64_t kSectionHeaderSize = 40;
    constexpr std::uint64_t kDescriptorSize = 20;
    // The Windows loader refuses a file with more.
    constexpr std::uint64_t kMaxSections = 96;

    Reader reader(file, false);
    const std::uint64_t signature = reader.U32(0x3C);
    if (reader.Failed() || reader.U32(signature) != kSignature)
        return std::nullopt;
    const std::uint64_t fileHeader = signature + 4;
    const std::uint64_t sectionCount = reader.U16(fileHeader + 2);
    const std::uint64_t optionalHeaderSize = reader.U16(fileHeader + 16);
    const std::uint64_t optionalHeader = fileHeader + 20;
    const std::uint64_t magic = reader.U16(optionalHeader);
    const std::uint64_t headersSize = reader.U32(optionalHeader + 60);
    if (reader.Failed() || (magic != kPe32 && magic != kPe32Plus))
        return std::nullopt;
    const std::uint64_t directories = optionalHeader + (magic == kPe32 ? 96 : 112);
    const std::uint64_t directoryCount = reader.U32(directories - 4);
    if (reader.Failed())
        return std::nullopt;

    LibraryImports imports;
    // No import directory at all: a library that imports nothing.
    if (directoryCount < 2 || directories + 16 > optionalHeader + optionalHeaderSize)
        return imports;
    const std::uint64_t importDirectory = reader.U32(directories + 8);
    if (reader.Failed())
        return std::nullopt;
    if (importDirectory == 0)
        return imports;

    const std::uint64_t sections = optionalHeader + optionalHeaderSize;
    if (sectionCount > kMaxSections || !reader.Has(sections, sectionCount * kSectionHeaderSize))
        return std::nullopt;
    // Where the byte at `rva` lies in the file, and how many of the
    // section's bytes in the file follow it; nullopt for an address that no
    // section's file data holds.
    struct Place {
        std::uint64_t offset;
        std::uint64_t left;
    };
    const auto place = [&](std::uint64_t rva) -> std::optional<Place> {
        for (std::uint64_t i = 0; i < sectionCount; ++i) {
            const std::uint64_t header = sections + i * kSectionHeaderSize;
            const std::uint64_t virtualSize = reader.U32(header + 8);
            const std::uint64_t address = reader.U32(header + 12);
            const std::uint64_t rawSize = reader.U32(header + 16);
            const std::uint64_t rawOffset = reader.U32(header + 20);
            if (rva < address || rva - address >= std::max(virtualSize, rawSize))
                continue;
            // Memory beyond the section's file data is zeros, which hold no
            // descriptor and no name.
            const std::uint64_t into = rva - address;
            if (into >= rawSize || !reader.Has(rawOffset, into + 1))
                return std::nullopt;
            return Place{rawOffset + into, std::min(rawSize - into, reader.Size() - (rawOffset + into))};
        }
        // The headers are mapped at the start of the image, as they stand.
        if (rva < headersSize && rva < reader.Size())
            return Place{rva, std::min(headersSize, reader.Size()) - rva};
        return std::nullopt;
    };

    for (std::uint64_t i = 0;; ++i) {
        if (i == kMaxImports)
            return std::nullopt;
        const std::optional<Place> descriptor = place(importDirectory + i * kDescriptorSize);
        if (!descriptor || descriptor->left < kDescriptorSize)
            return std::nullopt;
        const std::uint64_t nameAddress = reader.U32(descriptor->offset + 12);
        if (nameAddress == 0)
            break;
        const std::optional<Place> namePlace = place(nameAddress);
        if (!namePlace)
            return std::nullopt;
        std::optional<std::string> name = reader.Name(namePlace->offset, namePlace->left);
        if (!name)
            return std::nullopt;
        // Windows' file names ignore case, and a file may import from one
        // library under two spellings.
        if (std::none_of(imports.libraries.begin(), imports.libraries.end(),
                         [&](const std::string& known) { return EqualsIgnoringCase(known, *name); }))
            imports.libraries.push_back(std::move(*name));
    }
    if (reader.Failed())
        return std::nullopt;
    return imports;
}

// An ELF library: the header gives the program headers; the dynamic
// segment (PT_DYNAMIC) holds the entries that name the needed libraries
// (DT_NEEDED) and the library's own folders for them (DT_RUNPATH,
// DT_RPATH), each as an offset into the string table (DT_STRTAB, a memory
// address, mapped to the file through the loadable segments, PT_LOAD).
std::optional<LibraryImports> ElfImports(std::string_view file)
{
    constexpr unsigned char kClass32 = 1;
    constexpr unsigned char kClass64 = 2;
    constexpr unsigned char kLittleEndian = 1;
    constexpr unsigned char kBigEndian = 2;
    constexpr std::uint64_t kLoad = 1;
    constexpr std::uint64_t kDynamic = 2;
    constexpr std::uint64_t kExtendedCount = 0xFFFF;
    constexpr std::uint64_t kNull = 0;
    constexpr std::uint64_t kNeeded = 1;
    constexpr std::uint64_t kStringTable = 5;
    constexpr std::uint64_t kStringTableSize = 10;
    constexpr std::uint64_t kRunPathOld = 15;  // DT_RPATH
    constexpr std::uint64_t kRunPath = 29;     // DT_RUNPATH

    if (file.size() < 6)
        return std::nullopt;
    const auto elfClass = static_cast<unsigned char>(file[4]);
    const auto byteOrder = static_cast<unsigned char>(file[5]);
    if ((elfClass != kClass32 && elfClass != kClass64) || (byteOrder != kLittleEndian && byteOrder != kBigEndian))
        return std::nullopt;
    const bool wide = elfClass == kClass64;
    Reader reader(file, byteOrder == kBigEndian);
    const auto word = [&](std::uint64_t offset) { return wide ? reader.U64(offset) : reader.U32(offset); };

    const std::uint64_t programHeaders = word(wide ? 32 : 28);
    const std::uint64_t headerSize = reader.U16(wide ? 54 : 42);
    const std::uint64_t headerCount = reader.U16(wide ? 56 : 44);
    if (reader.Failed() || headerCount == kExtendedCount)
        return std::nullopt;
    if (headerCount > 0 && (headerSize < (wide ? 56u : 32u) || !reader.Has(programHeaders, headerCount * headerSize)))
        return std::nullopt;

    struct Segment {
        std::uint64_t offset;
        std::uint64_t address;
        std::uint64_t size;  // in the file
    };
    std::vector<Segment> loads;
    std::optional<Segment> dynamic;
    for (std::uint64_t i = 0; i < headerCount; ++i) {
        const std::uint64_t header = programHeaders + i * headerSize;
        const std::uint64_t type = reader.U32(header);
        const Segment segment = wide ? Segment{reader.U64(header + 8), reader.U64(header + 16), reader.U64(header + 32)}
                                     : Segment{reader.U32(header + 4), reader.U32(header + 8), reader.U32(header + 16)};
        if (type == kLoad)
            loads.push_back(segment);
        else if (type == kDynamic && !dynamic)
            dynamic = segment;
    }
    if (reader.Failed())
        return std::nullopt;
    LibraryImports imports;
    // No dynamic segment: a program linked statically, which needs nothing.
    if (!dynamic)
        return imports;
    if (!reader.Has(dynamic->offset, dynamic->size))
        return std::nullopt;

    const std::uint64_t entrySize = wide ? 16 : 8;
    std::vector<std::uint64_t> needed;
    std::optional<std::uint64_t> stringTable;
    std::optional<std::uint64_t> stringTableSize;
    std::optional<std::uint64_t> runPath;
    std::optional<std::uint64_t> runPathOld;
    for (std::uint64_t entry = dynamic->offset; dynamic->offset + dynamic->size - entry >= entrySize;
         entry += entrySize) {
        const std::uint64_t tag = word(entry);
        const std::uint64_t value = word(entry + entrySize / 2);
        if (tag == kNull)
            break;
        if (tag == kNeeded) {
            if (needed.size() == kMaxImports)
                return std::nullopt;
            needed.push_back(value);
        } else if (tag == kStringTable && !stringTable) {
            stringTable = value;
        } else if (tag == kStringTableSize && !stringTableSize) {
            stringTableSize = value;
        } else if (tag == kRunPath && !runPath) {
            runPath = value;
        } else if (tag == kRunPathOld && !runPathOld) {
            runPathOld = value;
        }
    }
    if (reader.Failed())
        return std::nullopt;
    if (needed.empty() && !runPath && !runPathOld)
        return imports;
    if (!stringTable)
        return std::nullopt;

    // The string table's place in the file, and how far it reaches.
    std::optional<std::uint64_t> tableOffset;
    std::uint64_t tableSize = 0;
    for (const Segment& load : loads) {
        if (*stringTable >= load.address && *stringTable - load.address < load.size) {
            if (!reader.Has(load.offset, load.size))
                return std::nullopt;
            tableOffset = load.offset + (*stringTable - load.address);
            tableSize = load.size - (*stringTable - load.address);
            break;
        }
    }
    if (!tableOffset || !reader.Has(*tableOffset, tableSize))
        return std::nullopt;
    if (stringTableSize)
        tableSize = std::min(tableSize, *stringTableSize);
    const auto name = [&](std::uint64_t offset) -> std::optional<std::string> {
        if (offset >= tableSize)
            return std::nullopt;
        return reader.Name(*tableOffset + offset, tableSize - offset);
    };

    for (const std::uint64_t offset : needed) {
        std::optional<std::string> library = name(offset);
        if (!library)
            return std::nullopt;
        if (std::find(imports.libraries.begin(), imports.libraries.end(), *library) == imports.libraries.end())
            imports.libraries.push_back(std::move(*library));
    }
    // The loader reads DT_RPATH only where there is no DT_RUNPATH.
    if (const std::optional<std::uint64_t> folders = runPath ? runPath : runPathOld) {
        const std::optional<std::string> list = name(*folders);
        if (!list)
            return std::nullopt;
        std::size_t start = 0;
        while (start <= list->size()) {
            const std::size_t end = std::min(list->find(':', start), list->size());
            if (end > start)
                imports.searchFolders.push_back(list->substr(start, end - start));
            start = end + 1;
        }
    }
    return imports;
}

}  // namespace

std::optional<LibraryImports> ReadLibraryImports(std::string_view file)
{
    if (file.substr(0, 2) == "MZ")
        return PortableExecutableImports(file);
    if (file.substr(0, 4) == "\x7F"
                             "ELF")
        return ElfImports(file);
    return std::nullopt;
}

std::optional<LibraryImports> ReadLibraryImportsOfFile(const std::string& path)
{
    std::string file;
    try {
        if (ReadRegularFile(path, kMaxFileSize, file) != FileKind::Regular)
            return std::nullopt;
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    return ReadLibraryImports(file);
}

}  // namespace platform
