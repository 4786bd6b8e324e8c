// A fleet's promises where only a server shows them: the fleet killed at
// chosen moments and resumed, a shop lost or given up on at its commit, an
// interrupt during a drop that waits for a lock; in each, every trigger
// missing from a shop's database is in a backup that a line of the report
// names for that shop, and fleet restore brings every one back. The shops are
// on the loopback server (or a private one, for a server that dies or
// hangs): a fleet killed while it runs the embedded engine can die holding
// one of the engine's shared locks, and then every later attachment to that
// file waits for ever.
#include "cli/backup/BackupFile.h"
#include "removal/RemovalList.h"
#include "removal/RemovalSession.h"
#include "tests/cli/CliShop.h"
#include "tests/cli/FleetFiles.h"
#include "tests/cli/TriggerCatalog.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/PrivateServer.h"
#include "tests/fixtures/ServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/support/StatementLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <thread>

namespace {

using json = nlohmann::json;

// A few shops on a server, with the files a fleet needs: the targets file
// (each section logging in as the server's owner), the driver definitions
// with the recording client, a working folder for the program, its backups
// and its report.
class ServerShops : public FleetFolder {
public:
    ServerShops(const ServerSettings& settings, std::size_t count)
    {
        std::string targets;
        for (std::size_t i = 1; i <= count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "SHOP%02zu", i);
            names_.push_back(name);
            databases_[name] = std::make_unique<ServerDatabase>(settings);
            targets += ConnectionSection(databases_[name]->DatabaseString())
                           .Set("User_Name", settings.owner)
                           .Set("Password", settings.ownerPassword)
                           .Text(name) +
                       "\n";
        }
        WriteTargetsFile(targets);
    }

    const std::vector<std::string>& Names() const { return names_; }
    const ServerDatabase& Database(const std::string& shop) const { return *databases_.at(shop); }

    // Every listed trigger missing from a shop's database is in a backup
    // that a line of the report names for that shop.
    void ExpectEveryMissingTriggerInANamedBackup() const
    {
        const std::vector<json> lines = ReportLines(Report());
        for (const std::string& shop : names_) {
            const std::set<std::string> held = TriggersInNamedBackups(lines, shop, Folder());
            std::set<std::string> lost;
            for (const std::string& trigger : DroppedListed(Database(shop).Triggers())) {
                if (!held.contains(trigger))
                    lost.insert(trigger);
            }
            EXPECT_EQ(lost.size(), 0u) << shop << ": missing and in no backup the report names, such as "
                                       << (lost.empty() ? "" : *lost.begin()) << "\n"
                                       << ReadText(Report());
        }
    }

    void ExpectEveryTriggerBack() const
    {
        for (const std::string& shop : names_)
            EXPECT_EQ(DroppedListed(Database(shop).Triggers()), std::vector<std::string>()) << shop;
    }

private:
    std::vector<std::string> names_;
    std::map<std::string, std::unique_ptr<ServerDatabase>> databases_;
};

// The end line of `shop` in the report; fails the test when there is not
// exactly one.
json EndLineOf(const ServerShops& shops, const std::string& shop)
{
    std::vector<json> found;
    for (const json& line : EndLines(ReportLines(shops.Report()))) {
        if (line.at("shop") == shop)
            found.push_back(line);
    }
    EXPECT_EQ(found.size(), 1u) << ReadText(shops.Report());
    return found.empty() ? json::object() : found.front();
}

struct Kill {
    std::string name;
    std::vector<std::string> options;  // of the fleet run
    std::string call;                  // the call before which the fleet is killed
};

void PrintTo(const Kill& kill, std::ostream* out)
{
    *out << kill.name;
}

class FleetKillServerTest : public ::testing::TestWithParam<Kill> {};

// The fleet killed (SIGKILL) in the middle of a shop: the report names that
// shop's backup already, by the line written before the shop's first
// change. Resumed, the fleet runs that shop again, into a backup of its own,
// and ends with 0; every trigger gone is in a backup the report names, and
// fleet restore over the report brings every one back, in every shop.
TEST_P(FleetKillServerTest, EveryDroppedTriggerIsInABackupTheReportNames)
{
    const Kill& kill = GetParam();
    const auto settings = ServerSettings::Load();
    ASSERT_TRUE(settings) << "the loopback server did not start";
    ServerShops shops(*settings, 3);
    const std::vector<std::string> arguments = shops.Arguments("run", kill.options);

    const CliResult killed = shops.Run(arguments, {{"EMPTYTRIGGER_ACTION", kill.call + ":kill -KILL $PPID"}});

    ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.out << killed.err;
    shops.ExpectEveryMissingTriggerInANamedBackup();
    std::vector<std::string> resume = arguments;
    resume.insert(resume.end(), {"--resume", "fleet.jsonl"});
    const CliResult resumed = shops.Run(resume);
    EXPECT_EQ(resumed.exitCode, 0) << resumed.out << resumed.err;
    for (const std::string& shop : shops.Names())
        EXPECT_EQ(DroppedListed(shops.Database(shop).Triggers()).size(), kRemovalList.size()) << shop;
    shops.ExpectEveryMissingTriggerInANamedBackup();

    const CliResult restored = shops.Run(shops.Arguments("restore", {"--from", "fleet.jsonl"}));

    EXPECT_EQ(restored.exitCode, 0) << restored.out << restored.err;
    shops.ExpectEveryTriggerBack();
}

// Each run one trigger after another is a probe and a drop, so the 41st
// execute is the 21st probe; a run --atomic executes its read, its block of
// drops, then (after its commit) its read of what is left.
INSTANTIATE_TEST_SUITE_P(
    Kills, FleetKillServerTest,
    ::testing::Values(Kill{"ARunAfterItsTwentiethDrop", {}, "isc_dsql_execute:41"},
                      Kill{"AnAtomicRunJustAfterItsCommit", {"--atomic"}, "isc_dsql_execute:3"},
                      Kill{"TheSecondShopsAtomicRunJustAfterItsCommit", {"--atomic"}, "isc_dsql_execute:6"}),
    [](const auto& info) { return info.param.name; });

struct Loss {
    std::string name;
    std::string call;  // the call before which the server is stopped
    bool frozen;       // it hangs, and the fleet gives up on the shop; else it dies under it
    std::string outcome;
    std::size_t dropped;
};

void PrintTo(const Loss& loss, std::ostream* out)
{
    *out << loss.name;
}

class FleetLossServerTest : public ::testing::TestWithParam<Loss> {};

// A shop whose server dies or hangs at the commit of its run --atomic, or
// hangs right after it: the shop's line says what is known (whether its
// drops took effect is not known at the commit; after it they did) and
// names its backup, which holds every trigger the run was to drop. Resumed
// and restored, the shop ends with every trigger back.
TEST_P(FleetLossServerTest, TheShopsLineSaysWhatIsKnownAndNamesItsBackup)
{
    const Loss& loss = GetParam();
    const auto shared = ServerSettings::Load();
    ASSERT_TRUE(shared) << "the loopback server did not start";
    PrivateServer server(*shared);
    ServerShops shops(server.Settings(), 1);
    const std::vector<std::string> arguments = shops.Arguments("run", {"--atomic", "--shop-timeout", "8"});
    const std::string stop = server.Command(loss.frozen ? "private-freeze" : "private-kill");

    const CliResult run = shops.Run(arguments, {{"EMPTYTRIGGER_ACTION", loss.call + ":" + stop}});
    // A hung server dies with whatever it had not taken.
    if (loss.frozen)
        server.Kill();
    server.Start();

    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    const json line = EndLineOf(shops, "SHOP01");
    EXPECT_EQ(line.value("outcome", ""), loss.outcome) << line;
    EXPECT_EQ(line.value("dropped", std::size_t{0}), loss.dropped) << line;
    ASSERT_TRUE(line.contains("backup") && line.at("backup").is_string()) << line;
    const std::filesystem::path backup = shops.Folder() / line.at("backup").get<std::string>();
    std::set<std::string> held;
    for (const BackupItem& item : ReadBackup(backup.string()).items)
        held.insert(item.trigger);
    EXPECT_EQ(held.size(), kRemovalList.size());
    if (loss.outcome == "not known") {
        EXPECT_NE(line.at("failure").get<std::string>().find("not known"), std::string::npos) << line;
    }
    shops.ExpectEveryMissingTriggerInANamedBackup();

    std::vector<std::string> resume = arguments;
    resume.insert(resume.end(), {"--resume", "fleet.jsonl"});
    const CliResult resumed = shops.Run(resume);
    EXPECT_EQ(resumed.exitCode, 0) << resumed.out << resumed.err;
    shops.ExpectEveryMissingTriggerInANamedBackup();
    const CliResult restored = shops.Run(shops.Arguments("restore", {"--from", "fleet.jsonl"}));
    EXPECT_EQ(restored.exitCode, 0) << restored.out << restored.err;
    shops.ExpectEveryTriggerBack();
}

// The commit is the first of the run; its read of what is left, after the
// commit, its third execute.
INSTANTIATE_TEST_SUITE_P(Losses, FleetLossServerTest,
                         ::testing::Values(Loss{"DiesAtTheCommit", "isc_commit_transaction:1", false, "not known", 0},
                                           Loss{"HangsAtTheCommit", "isc_commit_transaction:1", true, "not known", 0},
                                           Loss{"HangsJustAfterTheCommit", "isc_dsql_execute:3", true, "failed",
                                                kRemovalList.size()}),
                         [](const auto& info) { return info.param.name; });

// An interrupt while a shop's drop waits for a lock that another attachment
// holds: the wait is cancelled, the shop is interrupted and no other starts.
// The summary's note is the first sentence of why; the line holds the
// whole text, the drops and the backup, which holds them.
TEST(FleetInterruptServerTest, AnInterruptedShopIsInterruptedWithAShortNote)
{
    const auto settings = ServerSettings::Load();
    ASSERT_TRUE(settings) << "the loopback server did not start";
    ServerShops shops(*settings, 2);
    const std::string third = std::string(kRemovalList[2].trigger);
    IniFiles holderFiles(ConnectionSection(shops.Database("SHOP01").DatabaseString())
                             .Set("User_Name", settings->owner)
                             .Set("Password", settings->ownerPassword)
                             .Text(),
                         DriverSection());
    RemovalSession holder;
    holder.SQLConnection1.StartTransaction(false);
    holder.Execute("ALTER TRIGGER " + third + " INACTIVE");
    // The drop waits for the lock in its execute. Should the interrupt come
    // before the wait began, the statement timeout would end it, a cause
    // that comes after the interrupt's and does not replace it.
    const auto waitsForTheLock = [&](const std::vector<std::string>& records) {
        const auto drop = std::find_if(records.begin(), records.end(), [&](const std::string& record) {
            return record.starts_with("PREPARE DROP TRIGGER " + third);
        });
        return std::find(drop, records.end(), "EXECUTE") != records.end();
    };

    auto fleet = shops.Start(shops.Arguments("run"));
    ASSERT_TRUE(shops.WaitForRecords(*fleet, waitsForTheLock)) << fleet->Wait().out;
    fleet->Signal(SIGINT);
    const CliResult result = fleet->Wait();
    holder.SQLConnection1.Rollback();

    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    EXPECT_TRUE(std::regex_search(
        result.out, std::regex("\nSHOP01  interrupted +3 +2 +[0-9.]+  Interrupted: 2 of the listed triggers were "
                               "dropped, and nothing more\\.\nSHOP02  not started\n")))
        << result.out;
    EXPECT_NE(result.out.find("2 shops, 1 interrupted, 1 not started."), std::string::npos) << result.out;
    const json line = EndLineOf(shops, "SHOP01");
    EXPECT_EQ(line.value("outcome", ""), "interrupted");
    EXPECT_EQ(line.value("dropped", 0), 2);
    ASSERT_TRUE(line.contains("backup") && line.at("backup").is_string()) << line;
    EXPECT_NE(line.at("failure").get<std::string>().find("The backup file '" + line.at("backup").get<std::string>() +
                                                         "' holds"),
              std::string::npos)
        << line;
    EXPECT_EQ(DroppedListed(shops.Database("SHOP01").Triggers()).size(), 2u);
    shops.ExpectEveryMissingTriggerInANamedBackup();
}

}  // namespace
