// The query object and the probe and drop steps built on it, against a real
// embedded database.
#include "tests/db/ShopFixture.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <ibase.h>

namespace {

class QueryTest : public ::testing::Test {
protected:
    TestDatabase database;
    Shop shop{database.Path()};
    TSQLQuery& query = shop.Query();
    TriggerRemoval& removal = shop.Removal();

    void SetText(std::initializer_list<std::string> lines)
    {
        query.Close();
        query.ClearText();
        for (const std::string& line : lines)
            query.AddLine(line);
    }
};

TEST_F(QueryTest, ProbeFindsATriggerOnlyOnItsOwnTable)
{
    struct Case {
        const char* table;
        const char* trigger;
        bool absent;
    } cases[] = {
        {"REC_MASTER", "REC_MASTERTRIGGER2", false},
        {"MEMBER", "REC_MASTERTRIGGER2", true},  // the trigger exists, on another table
        {"NO_SUCH_TABLE", "REC_MASTERTRIGGER2", true},
        {"REC_MASTER", "NO_SUCH_TRIGGER", true},
        {"rec_master", "REC_MASTERTRIGGER2", true},  // names are compared as the catalog stores them
    };
    for (const Case& c : cases)
        EXPECT_EQ(removal.IsTriggerAbsent(c.table, c.trigger), c.absent) << c.table << " / " << c.trigger;
    EXPECT_EQ(shop.CountRecords("ATTACH"), 1);
}

TEST_F(QueryTest, DropRemovesTheTriggerAndSendsOnlyItsStatement)
{
    ASSERT_FALSE(removal.IsTriggerAbsent("REC_MASTER", "REC_MASTERTRIGGER2"));
    EXPECT_TRUE(query.Active());

    removal.DropTrigger("REC_MASTERTRIGGER2");

    EXPECT_FALSE(query.Active());
    EXPECT_TRUE(removal.IsTriggerAbsent("REC_MASTER", "REC_MASTERTRIGGER2"));
    EXPECT_EQ(shop.Statements(),
              (std::vector<std::string>{ProbeText("REC_MASTER", "REC_MASTERTRIGGER2"), DropText("REC_MASTERTRIGGER2"),
                                        ProbeText("REC_MASTER", "REC_MASTERTRIGGER2")}));
    EXPECT_EQ(database.Triggers().count("REC_MASTERTRIGGER2"), 0u);
}

TEST_F(QueryTest, ChangingTheTextEndsTheOpenResultFirst)
{
    removal.IsTriggerAbsent("REC_MASTER", "REC_MASTERTRIGGER2");
    removal.IsTriggerAbsent("PRODUCT", "PRODWAITTRIGGER1");

    // Each probe's result is ended (its transaction committed) before the
    // next statement is prepared, so at most one statement lives at a time.
    const std::vector<std::string> expected = {"PREPARE " + ProbeText("REC_MASTER", "REC_MASTERTRIGGER2"), "EXECUTE",
                                               "COMMIT", "PREPARE " + ProbeText("PRODUCT", "PRODWAITTRIGGER1"),
                                               "EXECUTE"};
    auto records = shop.Records();
    records.erase(records.begin());  // ATTACH
    EXPECT_EQ(records, expected);
}

TEST_F(QueryTest, StatementTextIsEveryLineFollowedByCrLf)
{
    SetText({"SELECT RDB$RELATION_ID AS A", "FROM RDB$DATABASE", ""});
    EXPECT_EQ(query.StatementText(), "SELECT RDB$RELATION_ID AS A\r\nFROM RDB$DATABASE\r\n\r\n");
    query.Open();
    EXPECT_EQ(shop.Statements().back(), query.StatementText());
}

TEST_F(QueryTest, ColumnOfARowlessResultIsNull)
{
    SetText({"SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE 1 = 0"});
    query.Open();
    EXPECT_TRUE(query.FieldByName("RDB$TRIGGER_NAME").IsNull);
    EXPECT_TRUE(query.Active());
}

TEST_F(QueryTest, ColumnLookupIgnoresCaseAndReadsTheValue)
{
    SetText({"SELECT CAST('X' AS VARCHAR(5)) AS Some_Name, CAST(NULL AS INTEGER) AS EMPTY FROM RDB$DATABASE"});
    query.Open();
    const TField value = query.FieldByName("SOME_NAME");
    EXPECT_FALSE(value.IsNull);
    EXPECT_EQ(value.AsString, "X");
    EXPECT_TRUE(query.FieldByName("empty").IsNull);
}

TEST_F(QueryTest, MissingColumnFailsAndLeavesTheResultOpen)
{
    SetText({"SELECT 1 AS ONE FROM RDB$DATABASE"});
    query.Open();

    EXPECT_EQ(FailureOf([&] { query.FieldByName("RDB$TRIGGER_NAME"); }),
              (Failure{"EDatabaseError", "SQLQuery1: Field 'RDB$TRIGGER_NAME' not found"}));
    EXPECT_TRUE(query.Active());
    // The next step closes it and goes on as on a fresh query.
    EXPECT_TRUE(removal.IsTriggerAbsent("REC_MASTER", "NO_SUCH_TRIGGER"));
}

TEST_F(QueryTest, OpenOfAStatementWithoutRowsFails)
{
    SetText({"UPDATE RDB$DATABASE SET RDB$DESCRIPTION = NULL WHERE 1 = 0"});
    EXPECT_EQ(FailureOf([&] { query.Open(); }),
              (Failure{"EDatabaseError", "SQLQuery1: Cursor not returned from Query"}));
    EXPECT_FALSE(query.Active());
}

TEST_F(QueryTest, RejectedStatementCarriesTheClientsTextOnceAndChangesNothing)
{
    const auto before = database.Triggers();
    SetText({"DROP TRIGGER NO_SUCH_TRIGGER"});
    const auto failure = FailureOf([&] { query.ExecSQL(); });

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->className, "EDatabaseError");
    EXPECT_EQ(failure->text,
              "unsuccessful metadata update\nDROP TRIGGER NO_SUCH_TRIGGER failed\nTrigger NO_SUCH_TRIGGER not found");
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(database.Triggers(), before);

    SetText({"SELEC nonsense"});
    const auto syntax = FailureOf([&] { query.Open(); });
    ASSERT_TRUE(syntax.has_value());
    EXPECT_EQ(syntax->text.find("Dynamic SQL Error\nSQL error code = -104\n"), 0u) << syntax->text;
    EXPECT_EQ(shop.CountRecords("PREPARE SELEC"), 1);  // prepared once, reported once

    // Still usable: the next step works as on a fresh query.
    EXPECT_FALSE(removal.IsTriggerAbsent("REC_MASTER", "REC_MASTERTRIGGER2"));
}

// The statement whose call found the attachment gone is discarded with the
// connection; opening the same text again prepares it on a new attachment.
TEST_F(QueryTest, AStatementLostWithItsAttachmentIsPreparedAgainOnTheNextOne)
{
    SetText({"SELECT 1 AS ONE FROM RDB$DATABASE"});
    {
        ScopedEnvironmentVariable fault(kFaultVariable, FaultAt("isc_dsql_fetch", 1, isc_net_read_err));
        EXPECT_EQ(FailureOf([&] { query.Open(); }),
                  (Failure{"EDatabaseError", "Error reading data from the connection."}));
    }
    EXPECT_FALSE(query.Active());
    EXPECT_FALSE(shop.Connection().Connected());

    query.Open();
    EXPECT_EQ(query.FieldByName("ONE").AsString, "1");
    EXPECT_EQ(shop.CountRecords("ATTACH"), 2);
    EXPECT_EQ(shop.Statements(), std::vector<std::string>(2, query.StatementText()));
}

TEST_F(QueryTest, ConnectionOpensOnTheFirstStatementAndClosesAfterTheQueryAtShutdown)
{
    EXPECT_FALSE(shop.Connection().Connected());
    EXPECT_TRUE(shop.Records().empty());

    removal.IsTriggerAbsent("REC_MASTER", "REC_MASTERTRIGGER2");
    EXPECT_TRUE(shop.Connection().Connected());
    EXPECT_TRUE(shop.Connection().ParamsLoaded());

    // The probe's result is still open: the query ends it (committing its
    // transaction) before the connection detaches.
    shop.Shutdown();
    auto records = shop.Records();
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(records.end() - 2, records.end()),
              (std::vector<std::string>{"COMMIT", "DETACH"}));
}

}  // namespace
