// The server gone under a run --atomic, at its drops and at its commit, on
// a private server of the test's own that the recording client kills at the
// chosen call: the command ends with exit code 1 and says what came of the
// drops, whatever the server generation, and a fleet goes on with its other
// shops.
#include "removal/RemovalList.h"
#include "tests/cli/CliShop.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/PrivateServer.h"
#include "tests/fixtures/ServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/support/ProfileLibrary.h"

#include <gtest/gtest.h>

namespace {

using json = nlohmann::json;

struct Loss {
    std::string name;
    int profile;         // the client profile (CLIENT_PROFILE_*), and with it the server generation emulated
    std::string call;    // the call before which the server is killed
    std::string said;    // how the text starts
    std::string result;  // every listed entry's result
    bool triggersKept;   // the server had not committed the drops when it died
};

void PrintTo(const Loss& loss, std::ostream* out)
{
    *out << loss.name;
}

class LostConnectionServerTest : public ::testing::TestWithParam<Loss> {};

TEST_P(LostConnectionServerTest, TheRunEndsWithItsOutcomeAndTheBackupNamed)
{
    const Loss& loss = GetParam();
    const auto shared = ServerSettings::Load();
    ASSERT_TRUE(shared) << "the loopback server did not start";
    PrivateServer server(*shared);
    ServerDatabase database(server.Settings());
    CliShop shop(database.DatabaseString(), OwnerLogin(*shared));
    UseProfile(shop, loss.profile);

    const CliResult run = shop.Run({"run", "--atomic", "--backup", "b.sql", "--json"},
                                   {{"EMPTYTRIGGER_ACTION", loss.call + ":" + server.Command("private-kill")}});
    server.Start();

    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(run.err.starts_with(loss.said)) << run.err;
    EXPECT_NE(run.err.find("b.sql' holds"), std::string::npos) << run.err;
    const json report = ParsedReport(run);
    EXPECT_EQ(report.at("totals").at(loss.result), kRemovalList.size()) << report.at("totals");
    EXPECT_EQ(database.Triggers().size(),
              TestDatabase::SurvivingTriggers().size() + (loss.triggersKept ? kRemovalList.size() : 0));
    // Whatever went, the backup brings it back.
    const CliResult restore = shop.Run({"restore", "b.sql"});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(database.Triggers().size(), TestDatabase::SurvivingTriggers().size() + kRemovalList.size());
}

constexpr const char* kRolledBack =
    "The run failed before its commit, so the whole run was rolled back: no trigger was dropped\n";
constexpr const char* kUnknown = "The connection failed during the commit, so whether the drops took effect is not "
                                 "known: plan shows which listed triggers are still present\n";

// The read is the first statement executed; from Firebird 2.0 on the drops
// go in one block, the second, and before it in a statement each.
INSTANTIATE_TEST_SUITE_P(Losses, LostConnectionServerTest,
                         ::testing::Values(Loss{"AtTheBlockOfDrops", CLIENT_PROFILE_FIREBIRD3, "isc_dsql_execute:2",
                                                kRolledBack, "rolled_back", true},
                                           Loss{"AtTheTenthDropOfAServerBefore20", CLIENT_PROFILE_FIREBIRD15,
                                                "isc_dsql_execute:11", kRolledBack, "rolled_back", true},
                                           Loss{"AtTheCommit", CLIENT_PROFILE_FIREBIRD3, "isc_commit_transaction:1",
                                                kUnknown, "not_known", true},
                                           Loss{"AtTheCommitOfAServerBefore20", CLIENT_PROFILE_FIREBIRD15,
                                                "isc_commit_transaction:1", kUnknown, "not_known", true}),
                         [](const auto& info) { return info.param.name; });

// A shop whose server dies under its drops is reported as failed, and the
// fleet goes on with the others.
TEST(LostConnectionServerTest, AFleetGoesOnWithItsOtherShops)
{
    const auto shared = ServerSettings::Load();
    ASSERT_TRUE(shared) << "the loopback server did not start";
    PrivateServer server(*shared);
    ServerDatabase lost(server.Settings());
    TestDatabase kept;
    CliShop shop(kept.Path());
    const std::filesystem::path targets = shop.Folder() / "shops.ini";
    WriteFile(targets, ConnectionSection(lost.DatabaseString())
                               .Set("User_Name", shared->owner)
                               .Set("Password", shared->ownerPassword)
                               .Text("SHOP01") +
                           "\n" + ConnectionSection(kept.Path()).Set("User_Name", "SYSDBA").Text("SHOP02"));

    // One shop at a time: the second execute is the first shop's drops.
    const CliResult fleet = shop.Run(
        {"fleet", "run", "--targets", targets.string(), "--atomic", "--parallel", "1", "--report", "fleet.jsonl"},
        {{"EMPTYTRIGGER_ACTION", "isc_dsql_execute:2:" + server.Command("private-kill")}});
    server.Start();

    EXPECT_EQ(fleet.exitCode, 1) << fleet.err;
    EXPECT_NE(fleet.out.find("2 shops, 1 done, 1 failed."), std::string::npos) << fleet.out;
    const std::string report = ReadText(shop.Folder() / "fleet.jsonl");
    EXPECT_NE(report.find("\"shop\": \"SHOP01\", \"command\": \"run\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"shop\": \"SHOP02\", \"command\": \"run\""), std::string::npos) << report;
    EXPECT_EQ(lost.Triggers().size(), TestDatabase::SurvivingTriggers().size() + kRemovalList.size());
}

}  // namespace
