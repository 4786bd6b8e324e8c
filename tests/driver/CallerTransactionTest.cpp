// Transactions the driver's caller begins and ends: what runs in them, what
// the database sees before and after, and what a failure or a disconnect
// leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/driver/DriverFixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

using CallerTransactionTest = DriverTest;

const std::string kDrop = "DROP TRIGGER PRODWAITTRIGGER1";
const std::string kInsert = "INSERT INTO MEMBER VALUES (7, 'Ann')";
const std::string kMembers = "SELECT COUNT(*) FROM MEMBER";

// The last `count` records.
std::vector<std::string> Last(const std::vector<std::string>& records, std::size_t count)
{
    return std::vector(records.end() - static_cast<std::ptrdiff_t>(std::min(count, records.size())), records.end());
}

void Execute(TestConnection& connection, const std::string& sql)
{
    TestStatement statement = connection.Prepare(sql);
    EXPECT_FALSE(statement.Execute());
}

TEST_F(CallerTransactionTest, StatementsRunInItAndOnlyItsEndCommitsOrUndoesThem)
{
    const struct {
        bool commit;
        const char* end;
        bool dropped;
    } endings[] = {{true, "COMMIT", true}, {false, "ROLLBACK", false}};
    for (const auto& [commit, end, dropped] : endings) {
        SCOPED_TRACE(end);
        ScratchDatabase database;
        ScopedStatementLog log(database.Directory() / "statements.log");
        TestConnection observer(plainDriver_);
        observer.Open(database.Path().string());
        TestConnection connection(recordingDriver_);
        connection.Open(database.Path().string());

        connection.Begin();
        EXPECT_TRUE(connection.InTransaction());
        Execute(connection, kDrop);
        Execute(connection, kInsert);
        // Nothing is committed per statement: another attachment sees none of it yet.
        EXPECT_TRUE(TriggerExists(observer, "PRODWAITTRIGGER1"));
        EXPECT_EQ(observer.Scalar(kMembers), "0");
        const std::vector<std::string> inside{"ATTACH " + database.Path().string(), "PREPARE " + kDrop, "EXECUTE",
                                              "PREPARE " + kInsert, "EXECUTE"};
        EXPECT_THAT(log.Records(), ElementsAreArray(inside));

        if (commit) {
            connection.Commit();
        } else {
            connection.Rollback();
        }
        EXPECT_FALSE(connection.InTransaction());
        std::vector<std::string> ended = inside;
        ended.push_back(end);
        EXPECT_THAT(log.Records(), ElementsAreArray(ended));
        EXPECT_EQ(TriggerExists(observer, "PRODWAITTRIGGER1"), !dropped);
        EXPECT_EQ(observer.Scalar(kMembers), dropped ? "1" : "0");

        // Afterwards each statement commits on its own again.
        Execute(connection, "DELETE FROM MEMBER");
        EXPECT_THAT(Last(log.Records(), 3), ElementsAre("PREPARE DELETE FROM MEMBER", "EXECUTE", "COMMIT"));
        EXPECT_EQ(observer.Scalar(kMembers), "0");
    }
}

TEST_F(CallerTransactionTest, AFailureInsideLeavesItActiveForTheCallerToRollBack)
{
    TestConnection observer(plainDriver_);
    observer.Open(Database());
    TestConnection connection(recordingDriver_);
    connection.Open(Database());
    connection.Begin();
    Execute(connection, kInsert);

    const std::string refused = "INSERT INTO PRODUCT (ID) VALUES (1)";
    TestStatement statement = connection.Prepare(refused);
    int hasCursor = -1;
    EXPECT_EQ(connection.Api().execute(statement.Get(), &hasCursor), DBX_ERROR);
    EXPECT_THAT(connection.LastError(), HasSubstr("violation of PRIMARY or UNIQUE KEY constraint"));
    statement.Free();
    // Neither the failure nor freeing the failed statement ended anything.
    EXPECT_TRUE(connection.InTransaction());
    EXPECT_EQ(Records().back(), "EXECUTE");
    EXPECT_EQ(connection.Scalar(kMembers), "1");

    connection.Rollback();
    EXPECT_EQ(Records().back(), "ROLLBACK");
    EXPECT_EQ(observer.Scalar(kMembers), "0");
    EXPECT_EQ(connection.Scalar(kMembers), "0");
}

// A result opened in the transaction reads its BLOBs there, and ends with it.
TEST_F(CallerTransactionTest, AResultReadsItsBlobsInItAndEndsWithIt)
{
    TestConnection connection(recordingDriver_);
    connection.Open(Database());
    connection.Begin(true);
    TestStatement source =
        connection.Prepare("SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'PRODWAITTRIGGER1'");
    ASSERT_TRUE(source.Execute());
    ASSERT_TRUE(source.Fetch());
    EXPECT_EQ(source.Values(), Row{"AS BEGIN END"});

    connection.Commit();
    const char* text = nullptr;
    size_t length = 0;
    EXPECT_EQ(connection.Api().columnText(source.Get(), 0, &text, &length), DBX_ERROR);
    EXPECT_EQ(connection.LastError(), "A BLOB can be read only while its result set is open");

    // Executed again without a transaction of the caller's, the statement
    // runs in one of its own, committed when its result ends.
    ASSERT_TRUE(source.Execute());
    ASSERT_TRUE(source.Fetch());
    EXPECT_EQ(source.Values(), Row{"AS BEGIN END"});
    source.CloseCursor();
    EXPECT_THAT(Last(Records(), 3), ElementsAre("COMMIT", "EXECUTE", "COMMIT"));
}

// A statement prepared in a transaction of its own before the caller's
// began runs in the caller's; its own one, holding only the prepare, ends.
TEST_F(CallerTransactionTest, AStatementPreparedBeforeRunsInIt)
{
    TestConnection observer(plainDriver_);
    observer.Open(Database());
    TestConnection connection(recordingDriver_);
    connection.Open(Database());
    TestStatement drop = connection.Prepare(kDrop);
    connection.Begin();
    EXPECT_FALSE(drop.Execute());
    EXPECT_THAT(Records(), ElementsAre(Attach(), "PREPARE " + kDrop, "ROLLBACK", "EXECUTE"));
    EXPECT_TRUE(TriggerExists(observer, "PRODWAITTRIGGER1"));
    connection.Commit();
    EXPECT_FALSE(TriggerExists(observer, "PRODWAITTRIGGER1"));
}

TEST_F(CallerTransactionTest, WhatCannotBeBegunOrEndedIsRefused)
{
    TestConnection connection(plainDriver_);
    connection.SetOption(DBX_OPT_READ_ONLY, 1);
    connection.Open(Database());
    const DbxDriverApi& api = connection.Api();
    const struct {
        const char* what;
        DbxResult (*call)(const DbxDriverApi&, DbxConnection*);
        std::string text;
    } refusals[] = {
        {"commit without one", [](const DbxDriverApi& a, DbxConnection* c) { return a.commit(c); },
         "No transaction is active"},
        {"rollback without one", [](const DbxDriverApi& a, DbxConnection* c) { return a.rollback(c); },
         "No transaction is active"},
        {"read-write on a read-only connection",
         [](const DbxDriverApi& a, DbxConnection* c) { return a.beginTransaction(c, 0); },
         "The connection is read-only"},
    };
    for (const auto& refusal : refusals) {
        EXPECT_EQ(refusal.call(api, connection.Get()), DBX_ERROR) << refusal.what;
        EXPECT_EQ(connection.LastError(), refusal.text) << refusal.what;
        EXPECT_FALSE(connection.InTransaction()) << refusal.what;
    }

    connection.Begin(true);
    EXPECT_EQ(api.beginTransaction(connection.Get(), 1), DBX_ERROR);
    EXPECT_EQ(connection.LastError(), "A transaction is active already");
    // Read-only is the database's refusal.
    TestStatement drop = connection.Prepare(kDrop);
    int hasCursor = -1;
    EXPECT_EQ(api.execute(drop.Get(), &hasCursor), DBX_ERROR);
    EXPECT_THAT(connection.LastError(), HasSubstr("read-only transaction"));
    EXPECT_TRUE(connection.InTransaction());
}

TEST_F(CallerTransactionTest, DisconnectingOrFreeingTheConnectionRollsItBack)
{
    TestConnection observer(plainDriver_);
    observer.Open(Database());
    const DbxDriverApi& api = recordingDriver_.Api();
    for (const bool disconnect : {true, false}) {
        SCOPED_TRACE(disconnect ? "disconnect" : "freeConnection alone");
        ScopedStatementLog log(database_.Directory() / "end.log");
        DbxConnection* connection = nullptr;
        ASSERT_EQ(api.createConnection(recordingDriver_.Get(), &connection), DBX_OK);
        ASSERT_EQ(api.connect(connection, Database().c_str(), "SYSDBA", ""), DBX_OK);
        ASSERT_EQ(api.beginTransaction(connection, 0), DBX_OK);
        DbxStatement* drop = nullptr;
        ASSERT_EQ(api.prepare(connection, kDrop.c_str(), &drop), DBX_OK);
        int hasCursor = -1;
        ASSERT_EQ(api.execute(drop, &hasCursor), DBX_OK);
        api.freeStatement(drop);
        if (disconnect) {
            api.disconnect(connection);
            int active = -1;
            api.inTransaction(connection, &active);
            EXPECT_EQ(active, 0);
        }
        api.freeConnection(connection);
        EXPECT_THAT(log.Records(), ElementsAre(Attach(), "PREPARE " + kDrop, "EXECUTE", "ROLLBACK", "DETACH"));
        EXPECT_TRUE(TriggerExists(observer, "PRODWAITTRIGGER1"));
    }
}

}  // namespace
