#include "platform/LibraryFile.h"

#include "platform/FailureTexts.h"
#include "platform/ProgramPath.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace platform {

namespace {

// Reads `count` bytes at `offset`; false when the file is shorter.
bool ReadAt(std::ifstream& file, std::uint64_t offset, char* bytes, std::size_t count)
{
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    return file.read(bytes, static_cast<std::streamsize>(count)) &&
           file.gcount() == static_cast<std::streamsize>(count);
}

std::uint32_t LittleEndian(const char* bytes, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return value;
}

// A PE file: the "MZ" header's last field gives where the "PE\0\0"
// signature stands; the machine type follows it.
Processor PortableExecutableProcessor(std::ifstream& file)
{
    constexpr std::uint64_t kSignatureOffsetField = 0x3C;
    constexpr std::uint32_t kI386 = 0x014C;
    constexpr std::uint32_t kAmd64 = 0x8664;
    std::array<char, 4> field{};
    if (!ReadAt(file, kSignatureOffsetField, field.data(), field.size()))
        return Processor::Unknown;
    std::array<char, 6> signature{};
    if (!ReadAt(file, LittleEndian(field.data(), field.size()), signature.data(), signature.size()) ||
        std::string_view(signature.data(), 4) != std::string_view("PE\0\0", 4))
        return Processor::Unknown;
    const std::uint32_t machine = LittleEndian(signature.data() + 4, 2);
    return machine == kI386 ? Processor::X86 : machine == kAmd64 ? Processor::X64 : Processor::Unknown;
}

// An ELF file: its class (32 or 64 bits) and byte order, then the machine
// type at offset 18.
Processor ElfProcessor(std::ifstream& file)
{
    constexpr unsigned char kClass32 = 1;
    constexpr unsigned char kClass64 = 2;
    constexpr unsigned char kLittleEndian = 1;
    constexpr std::uint32_t kI386 = 3;
    constexpr std::uint32_t kX86_64 = 62;
    std::array<char, 20> header{};
    if (!ReadAt(file, 0, header.data(), header.size()))
        return Processor::Unknown;
    const auto elfClass = static_cast<unsigned char>(header[4]);
    if (static_cast<unsigned char>(header[5]) != kLittleEndian)
        return Processor::Unknown;
    const std::uint32_t machine = LittleEndian(header.data() + 18, 2);
    if (elfClass == kClass32 && machine == kI386)
        return Processor::X86;
    if (elfClass == kClass64 && machine == kX86_64)
        return Processor::X64;
    return Processor::Unknown;
}

}  // namespace

Processor FileProcessor(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::array<char, 4> magic{};
    if (!file || !ReadAt(file, 0, magic.data(), magic.size()))
        return Processor::Unknown;
    if (magic[0] == 'M' && magic[1] == 'Z')
        return PortableExecutableProcessor(file);
    if (std::string_view(magic.data(), magic.size()) == "\x7F"
                                                        "ELF")
        return ElfProcessor(file);
    return Processor::Unknown;
}

Processor ProgramProcessor()
{
    return sizeof(void*) == 8 ? Processor::X64 : Processor::X86;
}

std::string_view ProcessorName(Processor processor)
{
    switch (processor) {
    case Processor::X86:
        return "32-bit";
    case Processor::X64:
        return "64-bit";
    case Processor::Unknown:
        break;
    }
    return "unknown";
}

std::optional<std::string> OtherProcessorLibraryText(const std::string& fileName)
{
    const std::string file = FindLibraryFile(fileName);
    if (file.empty())
        return std::nullopt;
    const Processor library = FileProcessor(file);
    const Processor program = ProgramProcessor();
    if (library == Processor::Unknown || library == program)
        return std::nullopt;
    return FormatText(FailureTexts::kOtherProcessorLibrary, FileNameOf(fileName), ProcessorName(library),
                      ProcessorName(program), ProcessorName(library));
}

}  // namespace platform
