// The driver over a client of the earliest generation it serves, with that
// generation's calls alone: it loads, tells the generation the missing
// version call stands for, sends only the parameter items that client knows,
// words failures through isc_interprete as fb_interpret words them, and
// says that it cannot cancel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/driver/DriverFixture.h"

namespace {

class EarlyClientTest : public DriverTest {
protected:
    TestDriver earlyDriver_{EARLY_CLIENT_PATH};
};

TEST_F(EarlyClientTest, ItIsToldOfAsTheEarliestGenerationWithoutCancel)
{
    const DbxClientInfo info = earlyDriver_.ClientInfo();
    EXPECT_STREQ(info.versionText, "");
    EXPECT_EQ(info.generation.family, DBX_FAMILY_INTERBASE6_OR_FIREBIRD1);
    EXPECT_STREQ(info.generation.name, "InterBase 6.x or Firebird 1.0");
    EXPECT_EQ(info.canCancel, 0);
    EXPECT_THAT(info.path, ::testing::EndsWith("libearlyclient.so"));

    TestConnection connection(earlyDriver_);
    connection.Open(Database());
    EXPECT_EQ(connection.Api().cancelOperation(connection.Get()), DBX_NOT_SUPPORTED);
}

// The client refuses an attach with an item it does not know: the attach
// succeeding shows that the driver sent none, with every option that
// becomes an item set.
TEST_F(EarlyClientTest, TheRemovalsStatementsRunOverItWithOnlyTheItemsItKnows)
{
    TestConnection connection(earlyDriver_);
    connection.SetOption(DBX_OPT_ROLE_NAME, 0, "CLERK");
    connection.SetOption(DBX_OPT_SERVER_CHARSET, 0, "WIN1252");
    connection.SetOption(DBX_OPT_CONNECTION_TIMEOUT, 5);
    connection.SetOption(DBX_OPT_SQL_DIALECT, 3);
    connection.Open(Database(), "JOE");
    EXPECT_EQ(connection.Scalar("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE"), "CLERK");
    EXPECT_EQ(connection.Query(kProbe).size(), 1u);
    const DbxDatabaseInfo info = connection.DatabaseInfo();
    EXPECT_EQ(info.sqlDialect, 3);
    EXPECT_STREQ(info.serverGeneration.name, "Firebird 3.0");
}

TEST_F(EarlyClientTest, FailuresAreWordedAsTheNewerCallWordsThem)
{
    const std::string missing = (database_.Directory() / "MISSING.FDB").string();
    const std::string statement = "SELECT NO_SUCH_COLUMN FROM PRODUCT";
    std::string words[2][2];
    int row = 0;
    for (const TestDriver* driver : {&plainDriver_, &earlyDriver_}) {
        TestConnection connection(*driver);
        EXPECT_EQ(connection.Connect(missing), DBX_ERROR);
        words[row][0] = connection.LastError();
        connection.Open(Database());
        DbxStatement* refused = nullptr;
        EXPECT_EQ(connection.TryPrepare(statement, &refused), DBX_ERROR);
        words[row][1] = connection.LastError();
        ++row;
    }
    EXPECT_THAT(words[1][0], ::testing::HasSubstr("MISSING.FDB\"\nError while trying to open file"));
    EXPECT_EQ(words[1][0], words[0][0]);
    EXPECT_EQ(words[1][1], words[0][1]);
}

}  // namespace
