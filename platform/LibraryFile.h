#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The x86 processors a library or program file can be built for.
enum class Processor {
    Unknown,  // not a file of either, unreadable, or for another processor
    X86,      // 32-bit
    X64,      // 64-bit
};

// The processor `path` is built for, read from its header: a Windows (PE)
// or an ELF file.
Processor FileProcessor(const std::string& path);

// The processor this program runs as.
Processor ProgramProcessor();

// "32-bit" or "64-bit"; "unknown" for Unknown.
std::string_view ProcessorName(Processor processor);

// The file that loading `fileName` as a library would find, as
// SharedLibrary::Load looks: a bare name beside the program first, then
// where the system looks (on Windows; elsewhere the system's search skips a
// library of the other processor anyway), a path as it is. Empty when there
// is none.
std::string FindLibraryFile(const std::string& fileName);

// For a library that cannot be loaded: when `fileName` finds a file built
// for the other x86 processor than this program's, the text that says so
// ("fbclient.dll is a 32-bit library; this is the 64-bit EmptyTrigger: use
// the 32-bit package"), with the name as given; nullopt otherwise.
std::optional<std::string> OtherProcessorLibraryText(const std::string& fileName);

}  // namespace platform
