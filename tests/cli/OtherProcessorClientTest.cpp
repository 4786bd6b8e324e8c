// A client library that is there but built for the other processor: every
// command that connects says so, and which package to take, instead of the
// bare "Unable to Load" that the window shows; nothing is changed and no
// backup is begun.
#include "tests/cli/CliShop.h"
#include "tests/cli/OtherProcessorLibrary.h"
#include "tests/cli/TriggerCatalog.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(OtherProcessorClientTest, PlanRunAndRestoreSayWhichPackageToUse)
{
    TestDatabase database;
    CliShop shop(database.Path());
    // A backup to restore from, made with the right client; the triggers
    // it holds are gone.
    ASSERT_EQ(shop.Run({"run", "--backup", "b.sql"}).exitCode, 0);
    const TriggerCatalog before = ReadTriggerCatalog(database.Path());
    const std::filesystem::path library = shop.Folder() / "libfbclient32.so";
    WriteOtherProcessorLibrary(library);
    shop.Files().WriteDrivers(DriverSection("libdbexpint.so", library.string()));

    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"plan"}, {"run", "--backup", "c.sql"}, {"restore", "b.sql"}, {"run", "--atomic", "--no-backup"}}) {
        SCOPED_TRACE(command.front());
        const CliResult result = shop.Run(command);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "libfbclient32.so is a 32-bit library; this is the 64-bit EmptyTrigger: use the 32-bit "
                              "package\nRun 'emptytrigger-cli check' to see why.\n");
    }
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), before), "");
    EXPECT_FALSE(std::filesystem::exists(shop.Folder() / "c.sql"));
}

// A library that cannot be loaded for another reason keeps the window's text.
TEST(OtherProcessorClientTest, AnyOtherLibraryThatCannotLoadKeepsTheWindowsText)
{
    TestDatabase database;
    CliShop shop(database.Path());
    const std::filesystem::path library = shop.Folder() / "libnotalibrary.so";
    std::filesystem::copy_file(database.Path(), library);
    shop.Files().WriteDrivers(DriverSection("libdbexpint.so", library.string()));

    const CliResult result = shop.Run({"plan"});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Unable to Load " + library.string() + "\nRun 'emptytrigger-cli check' to see why.\n");
}

}  // namespace
