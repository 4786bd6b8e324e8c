// Where the loader looks for a Windows library's imports, and the text that
// names the missing ones, on a small library of this program's processor
// made here: the system's own libraries and API sets, the program's folder,
// the library's own folder, PATH (where the build's "system" probe lies for
// this test program, SharedLibraryTest_win32.cpp).
#include "platform/LibraryDependencies.h"
#include "platform/LibraryFile.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/LibraryFiles.h"
#include "tests/fixtures/TempDirectory.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

std::string PeOfThisProgram(const Names& imports)
{
    const bool program64 = platform::ProgramProcessor() == platform::Processor::X64;
    return PortableExecutableImporting(program64 ? kPeAmd64 : kPeI386, imports).bytes;
}

TEST(LibraryDependenciesWin32Test, TheLoadersPlacesAreLookedIn)
{
    const TempDirectory directory;
    WriteFile(directory.Path() / "etbeside.dll", "");
    const std::string probe = std::string(LIBRARY_PREFIX) + "etprobe" + LIBRARY_SUFFIX;
    const std::string systemProbe = std::string(LIBRARY_PREFIX) + "etprobe_system_only" + LIBRARY_SUFFIX;

    const struct {
        const char* what;
        Names imports;
        Names missing;
    } cases[] = {
        {"the system's own", {"KERNEL32.dll", "msvcrt.dll", "ws2_32.dll", "ADVAPI32.dll"}, {}},
        {"API sets, which are no files",
         {"api-ms-win-crt-runtime-l1-1-0.dll", "API-MS-Win-Core-Synch-L1-2-0.dll", "ext-ms-win-etnosuch-l1-1-0.dll"},
         {}},
        {"one beside the program", {probe}, {}},
        {"one on PATH", {systemProbe}, {}},
        {"one beside the library", {"etbeside.dll"}, {}},
        {"Firebird 2.0's ICU, nowhere",
         {"WS2_32.dll", "KERNEL32.dll", "icuuc30.dll", "icuin30.dll"},
         {"icuuc30.dll", "icuin30.dll"}},
    };
    for (const auto& c : cases) {
        const std::string library = WriteFile(directory.Path() / "fbclient.dll", PeOfThisProgram(c.imports));
        EXPECT_EQ(platform::MissingDependencies(library), c.missing) << c.what;
    }
}

TEST(LibraryDependenciesWin32Test, TheTextNamesEveryMissingOne)
{
    const TempDirectory directory;
    const std::string library = (directory.Path() / "fbclient.dll").string();
    const struct {
        Names imports;
        std::string text;
    } cases[] = {
        {{"KERNEL32.dll", "icuuc30.dll"},
         "fbclient.dll needs icuuc30.dll, which is not beside it nor where the system looks for libraries"},
        {{"KERNEL32.dll", "icuuc30.dll", "icuin30.dll"},
         "fbclient.dll needs icuuc30.dll and icuin30.dll, which are not beside it nor where the system looks for "
         "libraries"},
    };
    for (const auto& c : cases) {
        WriteFile(library, PeOfThisProgram(c.imports));
        EXPECT_EQ(platform::MissingDependencyText(library), c.text);
    }
    WriteFile(library, PeOfThisProgram({"KERNEL32.dll"}));
    EXPECT_EQ(platform::MissingDependencyText(library), std::nullopt);
}

}  // namespace
