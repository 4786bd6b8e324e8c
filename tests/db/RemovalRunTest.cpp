// The removal run against real embedded databases made from the point-of-sale
// template: what reaches the database, byte for byte and in order, what is
// left in the catalog, and how a refused drop in the middle of the list ends.
#include "removal/RemovalList.h"
#include "tests/db/ShopFixture.h"
#include "tests/fixtures/DropRefusal.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

std::string Name(std::string_view name)
{
    return std::string(name);
}

std::vector<std::string> ProbesOnly()
{
    std::vector<std::string> statements;
    for (const RemovalEntry& entry : kRemovalList)
        statements.push_back(ProbeText(Name(entry.table), Name(entry.trigger)));
    return statements;
}

TEST(RemovalListTest, NamesAreCatalogIdentifiersAndEveryTriggerOccursOnce)
{
    std::set<std::string_view> triggers;
    std::set<std::string_view> tables;
    for (const RemovalEntry& entry : kRemovalList) {
        for (std::string_view name : {entry.table, entry.trigger}) {
            EXPECT_FALSE(name.empty());
            EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"), std::string_view::npos) << name;
        }
        EXPECT_LE(entry.table.size(), 18u) << entry.table;
        EXPECT_LE(entry.trigger.size(), 26u) << entry.trigger;
        EXPECT_TRUE(triggers.insert(entry.trigger).second) << entry.trigger << " listed twice";
        tables.insert(entry.table);
    }
    EXPECT_EQ(tables.size(), 43u);
    EXPECT_EQ(kRemovalList.front().trigger, "REC_MASTERTRIGGER2");
    EXPECT_EQ(kRemovalList.back().trigger, "VOID_MASTERTRIGGER1");
}

TEST(RemovalRunTest, EveryListedTriggerPresentIsProbedAndDroppedInListOrder)
{
    TestDatabase database;
    Shop shop(database.Path());

    shop.Removal().RemoveListedTriggers();

    EXPECT_EQ(shop.Statements(), ProbesAndDrops());
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
    // Each drop is committed when it completes; the run issues no
    // transaction of its own and leaves no result open.
    EXPECT_EQ(shop.CountRecords("COMMIT"), 216);
    EXPECT_EQ(shop.CountRecords("ROLLBACK"), 0);
    EXPECT_FALSE(shop.Query().Active());
}

TEST(RemovalRunTest, SecondRunFindsNothingAndReusesTheOpenConnection)
{
    TestDatabase database;
    Shop shop(database.Path());
    shop.Removal().RemoveListedTriggers();
    const std::size_t firstRun = shop.Statements().size();

    shop.Removal().RemoveListedTriggers();

    auto statements = shop.Statements();
    statements.erase(statements.begin(), statements.begin() + static_cast<long>(firstRun));
    EXPECT_EQ(statements, ProbesOnly());
    EXPECT_EQ(shop.CountRecords("ATTACH"), 1);
    EXPECT_EQ(shop.CountRecords("DETACH"), 0);
    EXPECT_TRUE(shop.Connection().Connected());
    // The last probe's result stays open until the query is next used or destroyed.
    EXPECT_TRUE(shop.Query().Active());
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
}

TEST(RemovalRunTest, DatabaseWithoutListedTriggersGetsOnlyTheProbes)
{
    TestDatabase database;
    for (const RemovalEntry& entry : kRemovalList)
        database.Execute("DROP TRIGGER " + Name(entry.trigger));
    Shop shop(database.Path());

    shop.Removal().RemoveListedTriggers();

    EXPECT_EQ(shop.Statements(), ProbesOnly());
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
}

TEST(RemovalRunTest, ListedNameOnAnotherTableAndMissingTableAreLeftAlone)
{
    TestDatabase database;
    // MEMBERTRIGGER1 now belongs to CUSTOMER, not to its listed table MEMBER;
    // VOID_MASTER is gone, and with it VOID_MASTERTRIGGER1.
    database.Execute("DROP TRIGGER MEMBERTRIGGER1");
    database.Execute("CREATE TRIGGER MEMBERTRIGGER1 FOR CUSTOMER BEFORE INSERT AS BEGIN END");
    database.Execute("DROP TABLE VOID_MASTER");
    Shop shop(database.Path());

    shop.Removal().RemoveListedTriggers();

    auto expected = ProbesAndDrops();
    std::erase(expected, DropText("MEMBERTRIGGER1"));
    std::erase(expected, DropText("VOID_MASTERTRIGGER1"));
    EXPECT_EQ(shop.Statements(), expected);
    auto remaining = TestDatabase::SurvivingTriggers();
    remaining["MEMBERTRIGGER1"] = "CUSTOMER";
    EXPECT_EQ(database.Triggers(), remaining);
}

// Stops when asked after `statements` statements, and keeps the catalog
// columns it was handed for each present trigger.
class StoppingObserver : public RemovalObserver {
public:
    explicit StoppingObserver(std::size_t statements) : budget_(statements) {}

    std::vector<std::string> CatalogColumns() const override { return {"RDB$TRIGGER_TYPE", "RDB$DESCRIPTION"}; }
    void Probed(std::size_t /*number*/, const RemovalEntry& entry, bool present, const CatalogRow& row) override
    {
        ++sent_;
        if (present)
            rows.emplace_back(Name(entry.trigger), row);
    }
    void Dropped(std::size_t /*number*/, const RemovalEntry& /*entry*/) override { ++sent_; }
    bool StopRequested() const override { return sent_ >= budget_; }

    std::vector<std::pair<std::string, CatalogRow>> rows;

private:
    std::size_t budget_;
    std::size_t sent_ = 0;
};

// A stop request ends the walk between two statements, a drop included:
// every statement sent before it completed, nothing after it was sent.
TEST(RemovalRunTest, StopsBetweenStatementsWhenAskedAndSaysSo)
{
    for (const std::size_t statements : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{215}}) {
        TestDatabase database;
        Shop shop(database.Path());
        StoppingObserver observer(statements);

        EXPECT_EQ(shop.Removal().RemoveListedTriggers(observer), RunOutcome::Stopped) << statements;

        auto expected = ProbesAndDrops();
        expected.resize(statements);
        EXPECT_EQ(shop.Statements(), expected) << statements;
        EXPECT_EQ(database.Triggers(), TriggersFromEntry(statements / 2 + 1)) << statements;
    }
}

// The copy of the catalog row outlives the probe's cursor: each holds the
// values of its own trigger, NULL as nullopt, and nothing it was not taken
// with.
TEST(RemovalRunTest, ObserversGetTheirColumnsOfEachPresentTriggerAsAValue)
{
    TestDatabase database;
    database.Execute("COMMENT ON TRIGGER REC_MASTERTRIGGER2 IS 'first of the list'");
    Shop shop(database.Path());
    StoppingObserver observer(4);

    shop.Removal().RemoveListedTriggers(observer);

    ASSERT_EQ(observer.rows.size(), 2u);
    EXPECT_EQ(observer.rows[0].first, "REC_MASTERTRIGGER2");
    EXPECT_EQ(observer.rows[0].second.Value("RDB$DESCRIPTION"), "first of the list");
    EXPECT_EQ(observer.rows[1].second.Value("RDB$DESCRIPTION"), std::nullopt);
    EXPECT_NE(observer.rows[1].second.Value("RDB$TRIGGER_TYPE"), std::nullopt);
    EXPECT_EQ(observer.rows[1].second.Value("RDB$TRIGGER_SOURCE"), std::nullopt);
}

// The database refuses the drop of entry k: entries before k stay dropped,
// k and everything after it stay in place, the failure carries the client's
// message, and once the cause is removed the next run ends where one
// uninterrupted run would have.
class RefusedDropTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(RefusedDropTest, StopsAtTheRefusedEntryAndTheNextRunFinishesTheJob)
{
    const std::size_t k = GetParam();  // 1-based, as the list is numbered
    const std::string refused = Name(kRemovalList[k - 1].trigger);
    TestDatabase database;
    DropRefusal refusal(database);
    refusal.Refuse(refused);
    Shop shop(database.Path());

    const auto failure = FailureOf([&] { shop.Removal().RemoveListedTriggers(); });

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure,
              (Failure{"EDatabaseError", "unsuccessful metadata update\nDROP TRIGGER " + refused +
                                             " failed\nexception 1\nTEST_DROP_REFUSED\ndrop refused by the test"}));
    auto expectedStatements = ProbesAndDrops();
    expectedStatements.resize(2 * k);
    EXPECT_EQ(shop.Statements(), expectedStatements);
    EXPECT_EQ(database.Triggers(), TriggersFromEntry(k));
    EXPECT_FALSE(shop.Query().Active());
    EXPECT_TRUE(shop.Connection().Connected());

    refusal.AllowAll();
    const std::size_t firstRun = shop.Statements().size();
    shop.Removal().RemoveListedTriggers();

    auto secondRun = shop.Statements();
    secondRun.erase(secondRun.begin(), secondRun.begin() + static_cast<long>(firstRun));
    auto expectedSecondRun = ProbesAndDrops();
    for (std::size_t i = 0; i + 1 < k; ++i)
        std::erase(expectedSecondRun, DropText(Name(kRemovalList[i].trigger)));
    EXPECT_EQ(secondRun, expectedSecondRun);
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
    EXPECT_EQ(shop.CountRecords("ATTACH"), 1);
}

INSTANTIATE_TEST_SUITE_P(Entries, RefusedDropTest, ::testing::Values(1u, 54u, 108u),
                         [](const auto& info) { return "Entry" + std::to_string(info.param); });

// Asks to stop once it has been asked `allowed` times, that is before the
// statement after the first `allowed` ones.
class StopAfter : public RemovalObserver {
public:
    explicit StopAfter(std::size_t allowed) : allowed_(allowed) {}
    bool StopRequested() const override { return asked_++ >= allowed_; }

private:
    std::size_t allowed_;
    mutable std::size_t asked_ = 0;
};

// An observer's stop request is asked before each statement: the run sends
// nothing more, raises nothing, and what was dropped stays dropped; a stop
// between a probe and its drop leaves that trigger in place.
TEST(RemovalRunTest, AStopRequestEndsTheRunBeforeTheNextStatement)
{
    struct StopCase {
        std::size_t statements;    // sent before the stop
        std::size_t firstInPlace;  // the first listed entry still there
    };
    for (const StopCase& c : {StopCase{0, 1}, StopCase{1, 1}, StopCase{2, 2}, StopCase{107, 54}, StopCase{215, 108}}) {
        SCOPED_TRACE(c.statements);
        TestDatabase database;
        Shop shop(database.Path());
        StopAfter observer(c.statements);

        EXPECT_EQ(FailureOf([&] { shop.Removal().RemoveListedTriggers(observer); }), std::nullopt);

        auto expected = ProbesAndDrops();
        expected.resize(c.statements);
        EXPECT_EQ(shop.Statements(), expected);
        EXPECT_EQ(database.Triggers(), TriggersFromEntry(c.firstInPlace));
    }
}

}  // namespace
