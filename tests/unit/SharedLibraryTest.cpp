#include "platform/SharedLibrary.h"
#include "platform/ProgramPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Location = const char* (*)();

// A library's file as this system names it: "libetprobe.so", "etprobe.dll".
std::string LibraryFile(const std::string& name)
{
    return LIBRARY_PREFIX + name + LIBRARY_SUFFIX;
}

// Where the build puts the probes that only the system's own search finds
// (see the build's description of the unit tests).
std::string SystemLibraryFolder()
{
    return platform::ProgramFolder() + platform::kPathSeparator + PROBE_SYSTEM_FOLDER;
}

// Where the loaded probe library says it was built to lie.
std::string LocationOf(const platform::SharedLibrary& library)
{
    const auto location = reinterpret_cast<Location>(library.Find("ProbeLibraryLocation"));
    return location != nullptr ? location() : "no ProbeLibraryLocation";
}

TEST(SharedLibrary, ABareNameIsTakenFromTheProgramFolderBeforeTheSystemSearch)
{
    const struct {
        std::string fileName;
        const char* expectedLocation;
    } cases[] = {
        {LibraryFile("etprobe"), "program folder"},      // in both places
        {LibraryFile("etprobe_system_only"), "system"},  // only where the system searches
        {SystemLibraryFolder() + platform::kPathSeparator + LibraryFile("etprobe"), "system"},  // a path as given
    };
    for (const auto& c : cases) {
        const auto library = platform::SharedLibrary::Load(c.fileName);
        ASSERT_NE(library, nullptr) << c.fileName;
        EXPECT_EQ(LocationOf(*library), c.expectedLocation) << c.fileName;
    }
}

TEST(SharedLibrary, ReportsMissingLibrariesAndSymbolsAsNull)
{
    for (const std::string& fileName :
         {LibraryFile("etprobe_absent"), std::string(), "/nonexistent/" + LibraryFile("etprobe")})
        EXPECT_EQ(platform::SharedLibrary::Load(fileName), nullptr) << "'" << fileName << "'";

    const auto library = platform::SharedLibrary::Load(LibraryFile("etprobe"));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->Find("NoSuchFunction"), nullptr);
}

TEST(SharedLibrary, ProgramFolderHoldsTheRunningProgram)
{
    const std::filesystem::path program = std::filesystem::canonical(UNIT_TESTS_FILE);
    EXPECT_EQ(platform::ProgramFilePath(), program.string());
    EXPECT_EQ(platform::ProgramFolder(), program.parent_path().string());
}

}  // namespace
