// Telling from a library file's header which processor it is built for, and
// the text for a library of the other one: small files made here with just
// the header fields that matter, and the real built files.
#include "platform/LibraryFile.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/unit/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

using platform::Processor;

// Writes the low count bytes of value from offset at on, lowest byte first, so Put(bytes, 0x3C,
// 0x80, 4) stores 80 00 00 00. Count must be at most 4, as shifting a 32-bit value by 32 or more
// is undefined.
void Put(std::string& bytes, std::size_t at, std::uint32_t value, std::size_t count)
{
    // Grows with zeros but never shrinks, so fields can be written in any order without losing one
    // already there.
    if (bytes.size() < at + count)
        bytes.resize(at + count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// "MZ", the signature's offset at 0x3C, "PE\0\0" there, then the machine.
std::string PortableExecutable(std::uint32_t machine, std::uint32_t signatureAt = 0x80)
{
    std::string bytes = "MZ";
    Put(bytes, 0x3C, signatureAt, 4);
    // Fills the gap before the signature with zeros. signatureAt must be 0x40 or more: with a
    // smaller one this resize would cut into the offset field just written at 0x3C.
    bytes.resize(signatureAt, '\0');
    // The explicit length keeps the two NUL bytes; built from the bare literal, the string would
    // end after "PE".
    bytes += std::string("PE\0\0", 4);
    Put(bytes, signatureAt + 4, machine, 2);
    bytes.resize(signatureAt + 0x100, '\0');
    return bytes;
}

// The identification bytes, then the machine at offset 18.
std::string Elf(char elfClass, char byteOrder, std::uint32_t machine)
{
    // The literal is split because in "\x7FELF" the E would be taken as one more hex digit of the
    // escape. elfClass and byteOrder are raw byte values such as 1 or 2, not digits as text.
    std::string bytes = std::string("\x7F"
                                    "ELF",
                                    4) +
                        elfClass + byteOrder + '\x01';
    Put(bytes, 18, machine, 2);
    bytes.resize(64, '\0');
    return bytes;
}

TEST(LibraryFileTest, TheHeaderTellsTheProcessor)
{
    const TempDirectory directory;
    std::string pe32 = PortableExecutable(0x014C);
    // The altered cases aim at the default layout, with the signature at 0x80 and the machine at
    // 0x84 and 0x85: a cut at 0x85 leaves half of the machine field, a cut at 0x30 loses the
    // offset at 0x3C. A header that is damaged or names another processor must give Unknown, not a
    // guess.
    const struct {
        const char* what;
        std::string bytes;
        Processor processor;
    } cases[] = {
        {"a 32-bit Windows library", pe32, Processor::X86},
        {"a 64-bit Windows library", PortableExecutable(0x8664), Processor::X64},
        {"the signature further in", PortableExecutable(0x8664, 0x1000), Processor::X64},
        {"an ARM64 Windows library", PortableExecutable(0xAA64), Processor::Unknown},
        {"a signature offset past the end", PortableExecutable(0x014C).replace(0x3C, 4, "\xFF\xFF\xFF\x7F"),
         Processor::Unknown},
        {"no PE signature there", std::string(pe32).replace(0x80, 2, "NE"), Processor::Unknown},
        {"cut after the signature", pe32.substr(0, 0x85), Processor::Unknown},
        {"cut inside the DOS header", pe32.substr(0, 0x30), Processor::Unknown},
        {"a 32-bit ELF library", Elf(1, 1, 3), Processor::X86},
        {"a 64-bit ELF library", Elf(2, 1, 62), Processor::X64},
        {"a 64-bit ARM ELF library", Elf(2, 1, 183), Processor::Unknown},
        {"a 32-bit class with the 64-bit machine", Elf(1, 1, 62), Processor::Unknown},
        {"a big-endian ELF file", Elf(2, 2, 62), Processor::Unknown},
        {"a cut ELF header", Elf(2, 1, 62).substr(0, 12), Processor::Unknown},
        {"a text file", "LIBRARY fbclient\n", Processor::Unknown},
        {"an empty file", "", Processor::Unknown},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = directory.Path() / "library";
        WriteFile(file, c.bytes);
        EXPECT_EQ(platform::FileProcessor(file.string()), c.processor) << c.what;
    }
    // A path with no file and a path to a folder also give Unknown, not an exception.
    EXPECT_EQ(platform::FileProcessor((directory.Path() / "missing.dll").string()), Processor::Unknown);
    EXPECT_EQ(platform::FileProcessor(directory.Path().string()), Processor::Unknown);
}

TEST(LibraryFileTest, OnlyALibraryOfTheOtherProcessorGetsTheText)
{
    const TempDirectory directory;
    // The machines are chosen relative to the running program: in a 64-bit one fbclient.dll gets
    // 0x014C and gds32.dll 0x8664, in a 32-bit one the reverse, so the same checks hold in both
    // builds.
    const bool program64 = platform::ProgramProcessor() == Processor::X64;
    const std::string other = (directory.Path() / "fbclient.dll").string();
    WriteFile(other, PortableExecutable(program64 ? 0x014C : 0x8664));
    const std::string same = (directory.Path() / "gds32.dll").string();
    WriteFile(same, PortableExecutable(program64 ? 0x8664 : 0x014C));
    const std::string unknown = (directory.Path() / "arm.dll").string();
    WriteFile(unknown, PortableExecutable(0xAA64));

    const std::string expected = program64 ? "fbclient.dll is a 32-bit library; this is the 64-bit EmptyTrigger: "
                                             "use the 32-bit package"
                                           : "fbclient.dll is a 64-bit library; this is the 32-bit EmptyTrigger: "
                                             "use the 64-bit package";
    EXPECT_EQ(platform::OtherProcessorLibraryText(other), expected);
    EXPECT_EQ(platform::OtherProcessorLibraryText(same), std::nullopt);
    // ARM64 is not the program's processor either, but Unknown must not count as the other one,
    // since the text speaks only of 32-bit and 64-bit packages.
    EXPECT_EQ(platform::OtherProcessorLibraryText(unknown), std::nullopt);
    EXPECT_EQ(platform::OtherProcessorLibraryText((directory.Path() / "missing.dll").string()), std::nullopt);
    EXPECT_EQ(platform::OtherProcessorLibraryText("no-such-library-anywhere.dll"), std::nullopt);
}

// The test program and a library built beside it are of this program's
// processor; the Windows trees' built libraries, where they have
// been built, of theirs.
TEST(LibraryFileTest, TheBuiltFilesAreOfTheProcessorTheyWereBuiltFor)
{
    EXPECT_EQ(platform::FileProcessor(UNIT_TESTS_FILE), platform::ProgramProcessor());
    const std::string beside = InProgramFolder(LIBRARY_PREFIX "etprobe" LIBRARY_SUFFIX);
    EXPECT_EQ(platform::FileProcessor(beside), platform::ProgramProcessor()) << beside;
    EXPECT_EQ(platform::FindLibraryFile(LIBRARY_PREFIX "etprobe" LIBRARY_SUFFIX), beside);

    const struct {
        std::string file;
        Processor processor;
    } windowsTrees[] = {
        {WINDOWS_TREES_FOLDER "/build-win64/bin/dbexpint.dll", Processor::X64},
        {WINDOWS_TREES_FOLDER "/build-win32/bin/dbexpint.dll", Processor::X86},
    };
    for (const auto& tree : windowsTrees) {
        // A tree that was not built is passed over without a failure. The expected processor is
        // fixed for the tree, not taken from the running program.
        if (std::filesystem::exists(tree.file)) {
            EXPECT_EQ(platform::FileProcessor(tree.file), tree.processor) << tree.file;
        }
    }
}

}  // namespace
