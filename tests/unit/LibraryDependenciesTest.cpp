// Telling which of a library's imports the system would not find, on
// libraries built here: one beside the test program that imports a library
// built in a folder no search reaches (and so really cannot be loaded), and
// libraries whose imports are all there.
#include "platform/LibraryDependencies.h"
#include "platform/LibraryFile.h"
#include "platform/SharedLibrary.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/LibraryFiles.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/unit/ProgramFolder.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

TEST(LibraryDependenciesTest, ALibraryWhoseImportIsNowhereIsNamedWithIt)
{
    ASSERT_EQ(platform::SharedLibrary::Load(NEEDS_UNREACHABLE_LIBRARY), nullptr)
        << "the probe's import was found after all";
    const std::string beside = InProgramFolder(NEEDS_UNREACHABLE_LIBRARY);
    const std::optional<platform::LibraryImports> imports = platform::ReadLibraryImportsOfFile(beside);
    ASSERT_TRUE(imports);
    EXPECT_NE(std::find(imports->libraries.begin(), imports->libraries.end(), UNREACHABLE_LIBRARY),
              imports->libraries.end());

    EXPECT_EQ(platform::MissingDependencies(beside), Names{UNREACHABLE_LIBRARY});
    const std::string text = std::string(NEEDS_UNREACHABLE_LIBRARY) + " needs " + UNREACHABLE_LIBRARY +
                             ", which is not beside it nor where the system looks for libraries";
    // By its bare name, as VendorLib names it, and by its path.
    EXPECT_EQ(platform::MissingDependencyText(NEEDS_UNREACHABLE_LIBRARY), text);
    EXPECT_EQ(platform::MissingDependencyText(beside), text);
}

TEST(LibraryDependenciesTest, LibrariesWhoseImportsAreThereGetNoText)
{
    const std::string probe = std::string(LIBRARY_PREFIX) + "etprobe" + LIBRARY_SUFFIX;
    for (const std::string& library :
         {InProgramFolder(probe.c_str()), std::string(DRIVER_LIBRARY_PATH), std::string(UNREACHABLE_LIBRARY_PATH)}) {
        EXPECT_EQ(platform::MissingDependencies(library), Names{}) << library;
        EXPECT_EQ(platform::MissingDependencyText(library), std::nullopt) << library;
    }
    EXPECT_EQ(platform::MissingDependencyText(probe), std::nullopt);
}

// A file that is no library, or none at all, cannot tell; a library of the
// other processor gets the other processor's text (OtherProcessorLibraryText)
// instead, whatever it imports.
TEST(LibraryDependenciesTest, WhatCannotBeLoadedForAnotherReasonGetsNoText)
{
    const TempDirectory directory;
    const bool program64 = platform::ProgramProcessor() == platform::Processor::X64;
    const std::string other =
        WriteFile(directory.Path() / "fbclient.dll",
                  PortableExecutableImporting(program64 ? kPeI386 : kPeAmd64, {"etnosuch.dll"}).bytes);
    const std::string text = WriteFile(directory.Path() / "text.dll", "LIBRARY fbclient\n");
    const std::string missing = (directory.Path() / "missing.dll").string();

    EXPECT_NE(platform::OtherProcessorLibraryText(other), std::nullopt);
    EXPECT_EQ(platform::MissingDependencyText(other), std::nullopt);
    for (const std::string& file : {text, missing}) {
        EXPECT_EQ(platform::MissingDependencies(file), std::nullopt) << file;
        EXPECT_EQ(platform::MissingDependencyText(file), std::nullopt) << file;
    }
    EXPECT_EQ(platform::MissingDependencyText("etno-such-library-anywhere.dll"), std::nullopt);
}

}  // namespace
