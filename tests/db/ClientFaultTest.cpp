// Failures of the database client that a real database does not produce at
// will, made by the recording client (EMPTYTRIGGER_FAULT) at a chosen call:
// a refused commit, a failed close of a result, a failed free or
// disconnect, and an attachment found gone. Each must reach the caller with
// the client's text, leave no drop counted as done that the database did
// not keep, and leave the connection so that the next press behaves as the
// connect procedure says.
#include "tests/db/ShopFixture.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <ibase.h>

#include <algorithm>
#include <filesystem>

namespace {

// Whether `records` holds `sequence` as consecutive records.
bool HoldsInOrder(const std::vector<std::string>& records, const std::vector<std::string>& sequence)
{
    return std::search(records.begin(), records.end(), sequence.begin(), sequence.end()) != records.end();
}

// The run's end of a statement refused. With every listed trigger present,
// commit 2k-1 ends probe k's result (when drop k closes the query) and
// commit 2k is drop k's; the result of probe k is closed the k-th time.
struct Refusal {
    const char* name;
    std::string fault;
    std::size_t entry;       // the entry whose step fails
    std::size_t statements;  // prepared before the failure, the failing one included
    const char* text;
};

const Refusal kRefusals[] = {
    {"CommitOfTheFirstDrop", FaultAt("isc_commit_transaction", 2, isc_lock_conflict), 1, 2,
     "lock conflict on no wait transaction"},
    {"CommitOfALaterDrop", FaultAt("isc_commit_transaction", 108, isc_deadlock), 54, 108, "deadlock"},
    {"CommitThatEndsAProbe", FaultAt("isc_commit_transaction", 1, isc_lock_conflict), 1, 1,
     "lock conflict on no wait transaction"},
    {"CloseOfAProbesResult", FaultAt("DSQL_close", 3, isc_bad_stmt_handle), 3, 5, "invalid statement handle"},
};

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class RefusedEndTest : public ::testing::TestWithParam<Refusal> {};

// A refused commit leaves the statement's effect uncommitted: it is rolled
// back at once, the run reports the failure, and the trigger is still
// there. Never a drop reported as done that the database did not keep.
TEST_P(RefusedEndTest, FailsWithTheClientsTextAndTheNextPressFinishesTheJob)
{
    const Refusal& refusal = GetParam();
    TestDatabase database;
    Shop shop(database.Path());
    {
        ScopedEnvironmentVariable fault(kFaultVariable, refusal.fault);
        EXPECT_EQ(FailureOf([&] { shop.Removal().RemoveListedTriggers(); }), (Failure{"EDatabaseError", refusal.text}));
    }

    auto expected = ProbesAndDrops();
    expected.resize(refusal.statements);
    EXPECT_EQ(shop.Statements(), expected);
    EXPECT_EQ(database.Triggers(), TriggersFromEntry(refusal.entry));
    EXPECT_TRUE(HoldsInOrder(shop.Records(), {"FAULT", "ROLLBACK"}));
    EXPECT_TRUE(shop.Connection().Connected());
    EXPECT_FALSE(shop.Query().Active());

    shop.Removal().RemoveListedTriggers();
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
    EXPECT_EQ(shop.CountRecords("ATTACH"), 1);
}

INSTANTIATE_TEST_SUITE_P(Calls, RefusedEndTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Freeing a statement and disconnecting report nothing to anyone: a client
// that fails them changes neither the run nor its result.
TEST(IgnoredClientFailureTest, AFailedFreeOrDisconnectChangesNothing)
{
    for (const char* call : {"DSQL_drop", "isc_detach_database"}) {
        SCOPED_TRACE(call);
        TestDatabase database;
        Shop shop(database.Path());
        ScopedEnvironmentVariable fault(kFaultVariable, FaultAt(call, 1, isc_bad_stmt_handle));

        shop.Removal().RemoveListedTriggers();
        shop.Shutdown();

        EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
        EXPECT_EQ(shop.CountRecords("FAULT"), 1);
        EXPECT_EQ(shop.CountRecords("DETACH"), 1);
    }
}

// An attachment found gone at any call: the run fails with the client's
// text, the connection closes itself (statements discarded, driver
// released, parameters to be loaded afresh) and the next press connects
// again, reading the connection definition anew, and finishes the job.
TEST(LostAttachmentTest, TheConnectionClosesAndTheNextPressConnectsAgain)
{
    const struct {
        std::string fault;
        std::size_t entry;  // the first entry left in place
        const char* text;
    } cases[] = {
        {FaultAt("isc_dsql_execute", 1, isc_net_write_err), 1, "Error writing data to the connection."},
        {FaultAt("isc_start_multiple", 6, isc_net_read_err), 3, "Error reading data from the connection."},
        {FaultAt("isc_dsql_fetch", 2, isc_att_shutdown), 2, "connection shutdown"},
        {FaultAt("isc_commit_transaction", 4, isc_lost_db_connection), 2, "connection lost to database"},
        {FaultAt("DSQL_close", 1, isc_net_read_err), 1, "Error reading data from the connection."},
    };
    for (const auto& [setting, entry, text] : cases) {
        SCOPED_TRACE(setting);
        TestDatabase database;
        Shop shop(database.Path());
        {
            ScopedEnvironmentVariable fault(kFaultVariable, setting);
            EXPECT_EQ(FailureOf([&] { shop.Removal().RemoveListedTriggers(); }), (Failure{"EDatabaseError", text}));
        }
        EXPECT_FALSE(shop.Connection().Connected());
        EXPECT_FALSE(shop.Connection().ParamsLoaded());
        EXPECT_FALSE(shop.Query().Active());
        EXPECT_EQ(shop.CountRecords("DETACH"), 1);
        EXPECT_EQ(database.Triggers(), TriggersFromEntry(entry));

        // The definition is read again: the next attach takes the database
        // by the name the file now gives it.
        const std::string otherName = database.Path() + ".link";
        std::filesystem::create_symlink(database.Path(), otherName);
        shop.Files().WriteConnections(ConnectionSection(otherName).Text());

        shop.Removal().RemoveListedTriggers();
        EXPECT_EQ(shop.CountRecords("ATTACH"), 2);
        EXPECT_EQ(shop.Records().front(), "ATTACH " + database.Path());
        EXPECT_TRUE(HoldsInOrder(shop.Records(), {"DETACH", "ATTACH " + otherName}));
        EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
    }
}

}  // namespace
