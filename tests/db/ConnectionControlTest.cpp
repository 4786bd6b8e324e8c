// The connection's calls beyond the window's: a transaction of the caller's
// over the window's own statements, and what the connection tells about its
// client and its database, through the real driver and the recording client.
#include "tests/db/ShopFixture.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each ending gets a database and shop of its own, so the trigger is there at the start both
// times. The drop is judged from two sides: the shop's records show what the connection sent, and
// database.Triggers() shows what has been committed.
TEST(ConnectionControlTest, TheWindowsStatementsRunInTheCallersTransactionUntilItEnds)
{
    const struct {
        bool commit;
        const char* end;
    } endings[] = {{true, "COMMIT"}, {false, "ROLLBACK"}};
    for (const auto& [commit, end] : endings) {
        SCOPED_TRACE(end);
        const TestDatabase database;
        Shop shop(database.Path());
        EXPECT_FALSE(shop.Connection().InTransaction());
        shop.Connection().StartTransaction(false);
        EXPECT_TRUE(shop.Connection().InTransaction());
        // The probe answers false because the trigger still exists. It also has to come before the
        // drop, since the statements are compared in order further down.
        EXPECT_FALSE(shop.Removal().IsTriggerAbsent("REC_MASTER", "REC_MASTERTRIGGER2"));
        shop.Removal().DropTrigger("REC_MASTERTRIGGER2");
        // Nothing committed per statement, and another attachment sees no drop yet.
        EXPECT_EQ(shop.CountRecords("COMMIT"), 0);
        EXPECT_EQ(database.Triggers().count("REC_MASTERTRIGGER2"), 1u);

        if (commit)
            shop.Connection().Commit();
        else
            shop.Connection().Rollback();
        EXPECT_FALSE(shop.Connection().InTransaction());
        // Read while the connection is still open: closing it adds a DETACH record, which would
        // then be the last one.
        EXPECT_EQ(shop.Records().back(), end);
        EXPECT_EQ(shop.Statements(), (std::vector<std::string>{ProbeText("REC_MASTER", "REC_MASTERTRIGGER2"),
                                                               DropText("REC_MASTERTRIGGER2")}));
        EXPECT_EQ(database.Triggers().count("REC_MASTERTRIGGER2"), commit ? 0u : 1u);
        // Either ending leaves nothing to commit, so a further Commit must raise an error instead
        // of passing silently.
        EXPECT_EQ(FailureOf([&] { shop.Connection().Commit(); }),
                  (Failure{"EDatabaseError", "No transaction is active"}));
    }
}

TEST(ConnectionControlTest, ClosingTheConnectionRollsBackTheCallersTransaction)
{
    const TestDatabase database;
    Shop shop(database.Path());
    shop.Connection().StartTransaction(false);
    shop.Removal().DropTrigger("REC_MASTERTRIGGER2");
    // Neither Commit nor Rollback is called before this, so the ROLLBACK record can only come from
    // the closing itself.
    shop.Shutdown();
    const std::vector<std::string> records = shop.Records();
    // The order matters as well: the transaction has to end while the attachment still exists.
    // Only the last two records are compared, so the earlier ones have no say.
    EXPECT_EQ(std::vector(records.end() - 2, records.end()), (std::vector<std::string>{"ROLLBACK", "DETACH"}));
    EXPECT_EQ(database.Triggers().count("REC_MASTERTRIGGER2"), 1u);
}

// A read-only connection takes no read-write transaction, and a read-only
// one makes the database refuse the drop.
TEST(ConnectionControlTest, AReadOnlyConnectionRefusesAReadWriteTransaction)
{
    const TestDatabase database;
    Shop shop(database.Path());
    shop.Connection().ReadOnly = true;
    // The argument is the read-only flag: false asks for a read-write transaction and is refused
    // here, while true is accepted below.
    EXPECT_EQ(FailureOf([&] { shop.Connection().StartTransaction(false); }),
              (Failure{"EDatabaseError", "The connection is read-only"}));
    shop.Connection().StartTransaction(true);
    const std::optional<Failure> refused = FailureOf([&] { shop.Removal().DropTrigger("REC_MASTERTRIGGER2"); });
    // Stops the test here if the drop went through, because the next line reads the text of the
    // failure.
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->text.find("read-only transaction"), std::string::npos) << refused->text;
    // A refused statement does not end the transaction; the caller still has to roll it back.
    EXPECT_TRUE(shop.Connection().InTransaction());
    shop.Connection().Rollback();
    EXPECT_EQ(database.Triggers().count("REC_MASTERTRIGGER2"), 1u);
}

// The client is told of once the driver started, whether or not the
// attach then succeeds, and stays told of after the connection closed.
TEST(ConnectionControlTest, TheClientIsToldOfOnceTheDriverStarted)
{
    const TestDatabase database;
    // A path with no database behind it lets the driver start and the attach fail, which keeps the
    // two steps apart.
    const std::string missing = database.Path() + ".missing";
    Shop shop(missing);
    // Creating the connection loads nothing, so before the first Open there is no client and the
    // driver path is empty.
    EXPECT_EQ(shop.Connection().ClientInfo(), std::nullopt);
    EXPECT_EQ(shop.Connection().DriverLibraryPath(), "");
    EXPECT_TRUE(FailureOf([&] { shop.Connection().Open(); }).has_value());

    const std::optional<ClientInformation> client = shop.Connection().ClientInfo();
    ASSERT_TRUE(client.has_value());
    EXPECT_EQ(std::filesystem::path(client->path).filename(), "librecordingclient.so");
    EXPECT_TRUE(std::filesystem::path(client->path).is_absolute());
    EXPECT_NE(client->versionText.find("Firebird 3.0"), std::string::npos) << client->versionText;
    EXPECT_EQ(client->generation.Name(), "Firebird 3.0");
    // The major number decides before the minor one: 3.0 counts as from 2.5 although 0 is less
    // than 5, but not as from 3.1.
    EXPECT_TRUE(client->generation.IsFirebirdFrom(2, 5));
    EXPECT_FALSE(client->generation.IsFirebirdFrom(3, 1));
    EXPECT_TRUE(client->canCancel);
    const std::filesystem::path driver(shop.Connection().DriverLibraryPath());
    EXPECT_EQ(driver.filename(), "libdbexpint.so");
    EXPECT_TRUE(std::filesystem::exists(driver)) << driver;
}

TEST(ConnectionControlTest, TheDatabaseIsToldOfAsTheEngineSeesIt)
{
    const TestDatabase database;
    Shop shop(database.Path());
    // No Open comes first: asking for the information makes the connection, and it stays open
    // afterwards.
    const DatabaseInformation info = shop.Connection().DatabaseInfo();
    EXPECT_TRUE(shop.Connection().Connected());
    EXPECT_NE(info.serverVersion.find("Firebird 3.0"), std::string::npos) << info.serverVersion;
    EXPECT_TRUE(info.serverGeneration.IsFirebird());
    EXPECT_EQ(info.serverGeneration.Name(), "Firebird 3.0");
    EXPECT_EQ(info.sqlDialect, 3);
    // 12 is the major on-disk structure version of databases created by Firebird 3.0.
    EXPECT_EQ(info.odsMajor, 12);
    EXPECT_GT(info.pageSize, 0);
    // Checks only that the setting could be told, not whether it is on or off.
    EXPECT_TRUE(info.forcedWrites.has_value());
    // Asking sends no statement.
    EXPECT_TRUE(shop.Statements().empty());
}

}  // namespace
