// Where the loader looks for an ELF library's imports, and the text that
// names the missing ones, on small libraries of this program's kind made
// here: the library's own folders ($ORIGIN and all), paths, the system's
// own search.
#include "platform/LibraryDependencies.h"
#include "platform/LibraryFile.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/LibraryFiles.h"
#include "tests/fixtures/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Names = std::vector<std::string>;

// An ELF library of this program's class and machine.
std::string ElfOfThisProgram(const Names& needed, const std::string& runPath = "")
{
    const bool wide = platform::ProgramProcessor() == platform::Processor::X64;
    return ElfImporting({.wide = wide, .machine = wide ? kElfX86_64 : kElfI386, .needed = needed, .runPath = runPath})
        .bytes;
}

TEST(LibraryDependenciesPosixTest, TheLoadersPlacesAreLookedIn)
{
    const TempDirectory directory;
    std::filesystem::create_directory(directory.Path() / "deps");
    const std::string inDeps = WriteFile(directory.Path() / "deps" / "libetbeside.so", "");
    WriteFile(directory.Path() / "libetnextto.so", "");

    const struct {
        const char* what;
        Names needed;
        std::string runPath;
        Names missing;
    } cases[] = {
        {"the C library, loaded already, and a library nowhere",
         {"libc.so.6", "libetnosuch.so.1"},
         "",
         {"libetnosuch.so.1"}},
        {"one in the library's own folder by $ORIGIN", {"libetbeside.so"}, "$ORIGIN/deps", {}},
        {"one in the library's own folder by ${ORIGIN}", {"libetbeside.so"}, "/nowhere:${ORIGIN}/deps", {}},
        {"one not in the library's own folders", {"libetnosuch.so.1"}, "$ORIGIN/deps", {"libetnosuch.so.1"}},
        // The loader does not look beside a library unless its run path says so.
        {"one beside the library", {"libetnextto.so"}, "", {"libetnextto.so"}},
        {"a path that is there", {inDeps}, "", {}},
        {"a path that is not", {"/nowhere/libetbeside.so"}, "", {"/nowhere/libetbeside.so"}},
        // A folder only the loader can name ($LIB, $PLATFORM) may hold it.
        {"a folder the loader names", {"libetnosuch.so.1"}, "$LIB/nowhere", {}},
    };
    for (const auto& c : cases) {
        const std::string library = WriteFile(directory.Path() / "libettest.so", ElfOfThisProgram(c.needed, c.runPath));
        EXPECT_EQ(platform::MissingDependencies(library), c.missing) << c.what;
    }
}

TEST(LibraryDependenciesPosixTest, TheTextNamesEveryMissingOneInTheFilesOrder)
{
    const TempDirectory directory;
    const std::string library = (directory.Path() / "libettest.so").string();
    const struct {
        Names needed;
        std::string text;
    } cases[] = {
        {{"libc.so.6", "libetnosuch.so.1"},
         "libettest.so needs libetnosuch.so.1, which is not beside it nor where the system looks for libraries"},
        {{"libetnosuch.so.2", "libc.so.6", "libetnosuch.so.1"},
         "libettest.so needs libetnosuch.so.2 and libetnosuch.so.1, which are not beside it nor where the system looks "
         "for libraries"},
        {{"libeta.so", "libetb.so", "libetc.so"},
         "libettest.so needs libeta.so, libetb.so and libetc.so, which are not beside it nor where the system looks "
         "for libraries"},
    };
    for (const auto& c : cases) {
        WriteFile(library, ElfOfThisProgram(c.needed));
        EXPECT_EQ(platform::MissingDependencyText(library), c.text);
    }
    WriteFile(library, ElfOfThisProgram({"libc.so.6"}));
    EXPECT_EQ(platform::MissingDependencyText(library), std::nullopt);
}

}  // namespace
