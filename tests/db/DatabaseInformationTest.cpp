// What the connection tells of the attached database's file: its name as
// the server gives it, and whether it is read-only, set with gfix before
// the connection attaches.
#include "tests/db/ShopFixture.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(DatabaseInformationTest, TheFileAndWhetherItIsReadOnlyAreTold)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "read-write");
        TestDatabase database;
        if (readOnly)
            database.MakeReadOnly();
        Shop shop(database.Path());
        const DatabaseInformation info = shop.Connection().DatabaseInfo();
        EXPECT_EQ(info.databaseFile, database.Path());
        EXPECT_EQ(info.readOnly, std::optional<bool>(readOnly));
    }
}

}  // namespace
