// run --atomic: the same triggers as the per-statement run, in one
// transaction; a refusal or a kill leaves all of them or none; and the
// statements it sends for each server generation.
#include "cli/DropBlock.h"
#include "cli/PresentTriggers.h"
#include "removal/RemovalList.h"
#include "tests/cli/CliShop.h"
#include "tests/cli/ServerOfGeneration.h"
#include "tests/cli/TriggerCatalog.h"
#include "tests/fixtures/DropRefusal.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/PrivateServer.h"
#include "tests/fixtures/ServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace {

using json = nlohmann::json;

// The demo shop, and a shop with decoys: a listed name on another table, a
// listed table gone, a trigger the list does not name on a listed table.
void AddDecoys(const TestDatabase& database)
{
    database.Execute("DROP TRIGGER MEMBERTRIGGER1");
    database.Execute("CREATE TRIGGER MEMBERTRIGGER1 FOR CUSTOMER BEFORE INSERT AS BEGIN END");
    database.Execute("DROP TABLE VOID_MASTER");
    database.Execute("CREATE TRIGGER PRODUCT_DECOY FOR PRODUCT AFTER UPDATE AS BEGIN END");
}

TEST(AtomicRunTest, DropsExactlyWhatThePerStatementRunDrops)
{
    for (const bool decoys : {false, true}) {
        TestDatabase perStatement;
        TestDatabase atomic;
        if (decoys) {
            AddDecoys(perStatement);
            AddDecoys(atomic);
        }
        CliShop plain(perStatement.Path());
        CliShop shop(atomic.Path());

        const CliResult expected = plain.Run({"run", "--no-backup", "--json"});
        const CliResult result = shop.Run({"run", "--atomic", "--backup", "b.sql", "--json"});

        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(atomic.Path()), ReadTriggerCatalog(perStatement.Path())), "");
        // The same report, entry by entry.
        EXPECT_EQ(ParsedReport(result).at("entries"), ParsedReport(expected).at("entries"));
        // One read, one block, one check after the commit; one commit for the drops.
        const std::vector<std::string> statements = shop.Statements();
        ASSERT_EQ(statements.size(), 3u);
        EXPECT_TRUE(statements[1].starts_with("EXECUTE BLOCK")) << statements[1];
        // The backup restores what the run dropped.
        const CliResult restore = shop.Run({"restore", "b.sql"});
        EXPECT_EQ(restore.exitCode, 0) << restore.err;
        EXPECT_EQ(DroppedListed(ReadTriggerCatalog(atomic.Path())).size(), decoys ? 2u : 0u);
    }
}

// A drop the database refuses halfway leaves every listed trigger in place,
// names the trigger with the database's text, and the backup restores to
// the same catalog, since restore skips what is still there.
TEST(AtomicRunTest, ARefusedDropLeavesEveryTriggerInPlace)
{
    TestDatabase database;
    DropRefusal refusal(database);
    refusal.Refuse("INVOICE_SUBTRIGGER2");  // entry 54
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());

    const CliResult run = shop.Run({"run", "--atomic", "--backup", "b.sql", "--json"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("The drop of trigger INVOICE_SUBTRIGGER2 was refused, so the whole run was rolled back"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("drop refused by the test"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("b.sql' holds triggers that are all still present"), std::string::npos);
    const json report = ParsedReport(run);
    EXPECT_EQ(report.at("totals").at("rolled_back"), 107);
    EXPECT_EQ(report.at("totals").at("failed"), 1);
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");

    const CliResult restore = shop.Run({"restore", "b.sql", "--json"});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(ParsedReport(restore).at("totals").at("already_present"), 108);
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
}

// A trigger that cannot be backed up refuses the whole run before anything
// is sent, and the report shows what plan shows, the refused trigger named:
// every entry found or not, none left out.
TEST(AtomicRunTest, ARefusalReportsWhatPlanShowsWithTheRefusedTriggerNamed)
{
    TestDatabase database;
    database.Execute("UPDATE RDB$TRIGGERS SET RDB$TRIGGER_SOURCE = NULL WHERE RDB$TRIGGER_NAME = 'PRODWAITTRIGGER2'");
    AddDecoys(database);
    CliShop shop(database.Path());
    const json plan = ParsedReport(shop.Run({"plan", "--json"}));

    const CliResult run = shop.Run({"run", "--atomic", "--backup", "b.sql", "--json"});
    const CliResult table = shop.Run({"run", "--atomic", "--backup", "c.sql"});

    EXPECT_EQ(run.exitCode, 3) << run.err;
    const json report = ParsedReport(run);
    ASSERT_EQ(report.at("entries").size(), plan.at("entries").size());
    for (std::size_t i = 0; i < plan.at("entries").size(); ++i) {
        const json& planned = plan.at("entries")[i];
        const json& entry = report.at("entries")[i];
        EXPECT_EQ(entry.at("found"), planned.at("found")) << planned;
        EXPECT_EQ(entry.at("result"), entry.at("trigger") == "PRODWAITTRIGGER2" ? "refused"
                                      : planned.at("found")                     ? "not attempted"
                                                                                : "absent")
            << entry;
    }
    EXPECT_EQ(report.at("totals").at("present"), plan.at("totals").at("present"));
    // The table has a row for every entry.
    EXPECT_NE(table.out.find("  PRODWAITTRIGGER2            present  refused\n"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("  VOID_MASTERTRIGGER1         absent   absent\n"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("\n108 entries, 106 present, 2 absent, 1 refused, 105 not attempted.\n"),
              std::string::npos)
        << table.out;
    EXPECT_EQ(DroppedListed(ReadTriggerCatalog(database.Path())).size(), 2u);
}

// A commit the database refuses leaves the transaction to roll back: every
// listed trigger stays, and the report says the commit was refused.
TEST(AtomicRunTest, ARefusedCommitRollsEverythingBack)
{
    TestDatabase database;
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());

    // 335544345: lock conflict on no wait transaction
    const CliResult run = shop.Run({"run", "--atomic", "--backup", "b.sql", "--json"},
                                   {{"EMPTYTRIGGER_FAULT", "isc_commit_transaction:1:335544345"}});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.err.starts_with("The commit was refused, so the whole run was rolled back: no trigger was dropped\n"))
        << run.err;
    EXPECT_NE(run.err.find("b.sql' holds triggers that are all still present"), std::string::npos);
    EXPECT_EQ(ParsedReport(run).at("totals").at("rolled_back"), 108);
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
}

// The server gone while the commit is on its way: nobody can tell the run
// whether the drops took effect, and it says so rather than that they were
// rolled back; the backup brings back whatever did go.
TEST(AtomicRunServerTest, AConnectionLostAtTheCommitLeavesTheOutcomeUnknown)
{
    const auto shared = ServerSettings::Load();
    ASSERT_TRUE(shared) << "the loopback server did not start";
    PrivateServer server(*shared);
    ServerDatabase database(server.Settings());
    CliShop shop(database.DatabaseString(), OwnerLogin(*shared));

    const CliResult run =
        shop.Run({"run", "--atomic", "--backup", "b.sql", "--json"},
                 {{"EMPTYTRIGGER_ACTION", "isc_commit_transaction:1:" + server.Command("private-kill")}});
    server.Start();

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.starts_with("The connection failed during the commit, so whether the drops took effect is "
                                    "not known: plan shows which listed triggers are still present\n"))
        << run.err;
    EXPECT_NE(run.err.find("b.sql' holds every trigger the run was to drop"), std::string::npos);
    EXPECT_EQ(ParsedReport(run).at("totals").at("not_known"), 108);
    // Killed before the commit reached it, the server kept every trigger.
    EXPECT_EQ(database.Triggers().size(), TestDatabase::SurvivingTriggers().size() + kRemovalList.size());
    const CliResult restore = shop.Run({"restore", "b.sql", "--json"});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(ParsedReport(restore).at("totals").at("already_present"), 108);
}

// Two atomic runs on one shop at once: the one that loses the race finds
// its drops refused, and says that the triggers are gone all the same,
// dropped by the other, rather than that they are all still there.
TEST(AtomicRunServerTest, TheLoserOfTwoRunsSaysTheOtherDroppedTheTriggers)
{
    const auto settings = ServerSettings::Load();
    ASSERT_TRUE(settings) << "the loopback server did not start";
    ServerDatabase database(*settings);
    const auto owner = OwnerLogin(*settings);
    CliShop loser(database.DatabaseString(), owner);
    CliShop winner(database.DatabaseString(), owner);
    const std::filesystem::path release = loser.Folder() / "release";

    // Held before its block of drops, the second statement it executes,
    // while the other run drops everything.
    auto held = loser.Start({"run", "--atomic", "--backup", "b.sql", "--json"}, false,
                            {{"EMPTYTRIGGER_HOLD", "2:" + release.string()}});
    ASSERT_TRUE(loser.WaitForRecords(*held, [](const std::vector<std::string>& records) {
        return std::find(records.begin(), records.end(), "HELD") != records.end();
    })) << held->Wait().err;
    ASSERT_EQ(winner.Run({"run", "--atomic", "--no-backup"}).exitCode, 0);
    WriteFile(release, "");
    const CliResult lost = held->Wait();

    EXPECT_EQ(lost.exitCode, 1);
    EXPECT_NE(lost.err.find("108 triggers of those this run was to drop are gone all the same: another attachment "
                            "dropped them meanwhile."),
              std::string::npos)
        << lost.err;
    EXPECT_NE(lost.err.find("b.sql' holds every trigger the run was to drop"), std::string::npos) << lost.err;
    EXPECT_EQ(ParsedReport(lost).at("totals").at("dropped_elsewhere"), 108);
    EXPECT_EQ(database.Triggers().size(), TestDatabase::SurvivingTriggers().size());
}

// However the program dies, the database holds every listed trigger or
// none: the drops are one transaction. The shop's database is on the
// loopback server, as a shop's is: a program killed while it runs the
// embedded engine can die holding one of the engine's shared locks, and
// then every later attachment to that file waits for ever.
TEST(AtomicRunServerTest, AKillAtAnyMomentLeavesAllOrNone)
{
    const auto settings = ServerSettings::Load();
    ASSERT_TRUE(settings) << "the loopback server did not start";
    const std::size_t everyTrigger = TestDatabase::SurvivingTriggers().size() + kRemovalList.size();
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> delay(0, 120);
    std::size_t none = 0;
    std::size_t all = 0;
    for (int round = 0; round < 12; ++round) {
        ServerDatabase database(*settings);
        CliShop shop(database.DatabaseString(), OwnerLogin(*settings));
        const int milliseconds = delay(random);
        {
            auto run = shop.Start({"run", "--atomic", "--no-backup"});
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            run->Kill();
            run->Wait();
        }
        const TriggerTables left = database.Triggers();
        EXPECT_TRUE(left == TestDatabase::SurvivingTriggers() || left.size() == everyTrigger)
            << left.size() << " triggers left after a kill at " << milliseconds << " ms";
        none += left.size() == everyTrigger ? 1 : 0;
        all += left == TestDatabase::SurvivingTriggers() ? 1 : 0;
    }
    std::printf("kills that left every trigger: %zu, that came after the commit: %zu\n", none, all);
}

DatabaseInformation Firebird(int major, int minor)
{
    return ServerOfGeneration(interbase::Generation::Family::Firebird, major, minor);
}

// What each server generation gets: the block where it has EXECUTE BLOCK
// and EXECUTE STATEMENT, a statement per drop before; quoted names in
// dialect 3 only; the texts inline where BLOBs cast to strings.
TEST(AtomicRunTest, StatementsSuitEachGeneration)
{
    const std::vector<std::string> triggers = {"PRODUCTTRIGGER3", "SAL_SUBTRIGGER4"};
    const DatabaseInformation interBase = ServerOfGeneration(interbase::Generation::Family::InterBase, 7, 5);

    EXPECT_EQ(DropStatements(triggers, interBase, 3),
              (std::vector<std::string>{"DROP TRIGGER \"PRODUCTTRIGGER3\"", "DROP TRIGGER \"SAL_SUBTRIGGER4\""}));
    EXPECT_EQ(DropStatements(triggers, Firebird(1, 5), 1),
              (std::vector<std::string>{"DROP TRIGGER PRODUCTTRIGGER3", "DROP TRIGGER SAL_SUBTRIGGER4"}));
    const std::vector<std::string> block = DropStatements(triggers, Firebird(2, 0), 3);
    ASSERT_EQ(block.size(), 1u);
    EXPECT_NE(block[0].find("EXECUTE STATEMENT 'DROP TRIGGER \"SAL_SUBTRIGGER4\"';"), std::string::npos) << block[0];
    EXPECT_NE(DropStatements(triggers, Firebird(5, 0), 1)[0].find("EXECUTE STATEMENT 'DROP TRIGGER SAL_SUBTRIGGER4';"),
              std::string::npos);

    // The texts inline from Firebird 2.1 on, cast in the catalog's own
    // character set (the domain of RDB$TRIGGER_SOURCE changed with 4.0).
    EXPECT_EQ(PresentTriggersQuery(TriggerTexts::Read, Firebird(2, 0).can).find("CAST("), std::string::npos);
    for (const auto& [server, characterSet] :
         {std::pair{Firebird(2, 5), "UNICODE_FSS"}, std::pair{Firebird(3, 0), "UNICODE_FSS"},
          std::pair{Firebird(4, 0), "UTF8"}, std::pair{Firebird(5, 0), "UTF8"}}) {
        const std::string query = PresentTriggersQuery(TriggerTexts::Read, server.can);
        EXPECT_NE(
            query.find("CAST(RDB$TRIGGER_SOURCE AS VARCHAR(4000) CHARACTER SET " + std::string(characterSet) + ")"),
            std::string::npos)
            << query;
        for (const RemovalEntry& entry : kRemovalList)
            EXPECT_NE(query.find("'" + std::string(entry.trigger) + "'"), std::string::npos) << entry.trigger;
    }
}

}  // namespace
