// The removal run through a real Firebird server on loopback: a refused
// login, a user the database refuses a drop, and a complete run; and what
// the server tells of itself.
#include "removal/RemovalList.h"
#include "tests/db/ServerDatabaseTest.h"
#include "tests/db/ShopFixture.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Each test picks its own user, so the shop is built by Login rather than in SetUp. The shared
// set-up has already created the database and loaded the settings by then.
class ServerConnectTest : public ServerDatabaseTest {
protected:
    // A shop that logs in to the server database as `user`.
    Shop& Login(const std::string& user, const std::string& password)
    {
        const std::string path = database->DatabaseString();
        shop.emplace(path, LoginTo(path, user, password));
        return *shop;
    }

    // Being a member of the derived class, the shop is destroyed before the base's database, so
    // its connection is gone before the database object is.
    std::optional<Shop> shop;
};

TEST_F(ServerConnectTest, WrongPasswordIsRefusedAndChangesNothing)
{
    const auto before = database->Triggers();
    Shop& shop = Login(settings->owner, settings->ownerPassword + "x");

    // The second press shows that a refused login leaves nothing behind that would change the next
    // attempt: same text, still not connected.
    for (int press = 1; press <= 2; ++press) {
        EXPECT_EQ(FailureOf([&] { shop.Removal().RemoveListedTriggers(); }),
                  (Failure{"EDatabaseError", "Your user name and password are not defined. Ask your database "
                                             "administrator to set up a Firebird login."}));
        EXPECT_FALSE(shop.Connection().Connected());
    }
    // The login fails before the first probe is prepared, so not even a SELECT is recorded.
    EXPECT_TRUE(shop.Statements().empty());
    EXPECT_EQ(database->Triggers(), before);
}

TEST_F(ServerConnectTest, UserWithoutTheRightToDropStopsAtTheFirstEntry)
{
    const auto before = database->Triggers();
    Shop& shop = Login(settings->clerk, settings->clerkPassword);

    EXPECT_EQ(FailureOf([&] { shop.Removal().RemoveListedTriggers(); }),
              (Failure{"EDatabaseError", "unsuccessful metadata update\nDROP TRIGGER REC_MASTERTRIGGER2 failed\n"
                                         "no permission for ALTER access to TABLE REC_MASTER"}));
    // This user may read the catalog, so the probe succeeds and finds the trigger; only the drop
    // is refused. The run ends there, with two statements recorded and no probe for the second
    // entry.
    EXPECT_EQ(shop.Statements(), (std::vector<std::string>{ProbeText("REC_MASTER", "REC_MASTERTRIGGER2"),
                                                           DropText("REC_MASTERTRIGGER2")}));
    // A refused statement, unlike a refused login, leaves the connection open.
    EXPECT_TRUE(shop.Connection().Connected());
    EXPECT_EQ(database->Triggers(), before);
}

TEST_F(ServerConnectTest, OwnerRemovesEveryListedTrigger)
{
    Shop& shop = Login(settings->owner, settings->ownerPassword);

    shop.Removal().RemoveListedTriggers();

    // Two statements an entry, one probe and one drop, because a fresh database holds every listed
    // trigger.
    EXPECT_EQ(shop.Statements().size(), 2 * kRemovalList.size());
    EXPECT_EQ(database->Triggers(), TestDatabase::SurvivingTriggers());
}

// Over the network the client adds texts of its own after the server's:
// the server's comes first, and it is the one told.
TEST_F(ServerConnectTest, TheServerTellsItsOwnVersion)
{
    Shop& shop = Login(settings->owner, settings->ownerPassword);

    const DatabaseInformation info = shop.Connection().DatabaseInfo();

    EXPECT_NE(info.serverVersion.find("Firebird 3.0"), std::string::npos) << info.serverVersion;
    EXPECT_EQ(info.serverVersion.find('/'), std::string::npos) << info.serverVersion;
    EXPECT_EQ(info.serverGeneration.Name(), "Firebird 3.0");
    EXPECT_EQ(info.sqlDialect, 3);
}

}  // namespace
