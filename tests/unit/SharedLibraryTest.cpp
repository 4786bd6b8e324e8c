#include "platform/SharedLibrary.h"
#include "platform/ProgramPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Location = const char* (*)();

// Where the loaded libetprobe says it was built to lie.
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
        {"libetprobe.so", "program folder"},            // in both places
        {"libetprobe_system_only.so", "system"},        // only on the search path
        {PROBE_SYSTEM_DIR "/libetprobe.so", "system"},  // a path is taken as given
    };
    for (const auto& c : cases) {
        const auto library = platform::SharedLibrary::Load(c.fileName);
        ASSERT_NE(library, nullptr) << c.fileName;
        EXPECT_EQ(LocationOf(*library), c.expectedLocation) << c.fileName;
    }
}

TEST(SharedLibrary, ReportsMissingLibrariesAndSymbolsAsNull)
{
    for (const std::string fileName : {"libetprobe_absent.so", "", "/nonexistent/libetprobe.so"})
        EXPECT_EQ(platform::SharedLibrary::Load(fileName), nullptr) << "'" << fileName << "'";

    const auto library = platform::SharedLibrary::Load("libetprobe.so");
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
