// emptytrigger-cli fleet over a chain of shops: real embedded databases, some
// that cannot be reached, one that refuses a drop, one already clean; the
// report and its lines, resuming, fleet restore, an interrupt, the summary's
// columns, and targets it refuses. The kills and the shops given up on are
// in FleetServerTest.cpp.
#include "cli/fleet/FleetReport.h"
#include "removal/RemovalList.h"
#include "tests/cli/CliShop.h"
#include "tests/cli/FleetFiles.h"
#include "tests/cli/HardCases.h"
#include "tests/cli/TriggerCatalog.h"
#include "tests/fixtures/DropRefusal.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/LoopbackPort.h"
#include "tests/fixtures/PrivateServer.h"
#include "tests/fixtures/ServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/support/ProfileLibrary.h"
#include "tests/support/StatementLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <thread>

namespace {

using json = nlohmann::json;

std::set<std::string> ListedFrom(std::size_t entry)
{
    std::set<std::string> listed;
    for (std::size_t i = entry - 1; i < kRemovalList.size(); ++i)
        listed.insert(std::string(kRemovalList[i].trigger));
    return listed;
}

// The listed triggers still on their tables: every one that DroppedListed
// does not name.
std::set<std::string> ListedLeft(const std::string& database)
{
    std::set<std::string> left = ListedFrom(1);
    for (const std::string& dropped : DroppedListed(ReadTriggerCatalog(database)))
        left.erase(dropped);
    return left;
}

// A chain of shops: a database per reachable shop, a targets file with a
// section per shop, the driver definitions with the recording client, and a
// working folder for the program, its backups and its report.
class Chain {
public:
    static constexpr std::size_t kShops = 20;

    Chain() : files_("", RecordingDrivers())
    {
        const int closedPort = FreeLoopbackPort();
        for (std::size_t i = 1; i <= kShops; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "SHOP%02zu", i);
            std::string database;
            if (IsUnreachable(name)) {
                database = "127.0.0.1/" + std::to_string(closedPort) + ":/nowhere/POSDATA.FDB";
            } else {
                databases_[name] = std::make_unique<TestDatabase>();
                database = databases_[name]->Path();
            }
            targets_ += ConnectionSection(database).Set("User_Name", "SYSDBA").Text(name) + "\n";
            shops_.push_back(name);
        }
        WriteFile(TargetsPath(), targets_);
        for (const RemovalEntry& entry : kRemovalList)
            Database("SHOP07").Execute("DROP TRIGGER " + std::string(entry.trigger));
        refusal_ = std::make_unique<DropRefusal>(Database("SHOP13"));
        refusal_->Refuse(std::string(kRemovalList[53].trigger));
    }

    static bool IsUnreachable(const std::string& shop) { return shop == "SHOP04" || shop == "SHOP17"; }

    const TestDatabase& Database(const std::string& shop) const { return *databases_.at(shop); }
    const std::vector<std::string>& Shops() const { return shops_; }
    DropRefusal& Refusal() { return *refusal_; }
    std::filesystem::path Folder() const { return folder_.Path(); }
    std::filesystem::path TargetsPath() const { return folder_.Path() / "shops.ini"; }
    std::filesystem::path ReportPath() const { return folder_.Path() / "fleet.jsonl"; }
    std::filesystem::path BackupFolder() const { return folder_.Path() / "backups"; }

    EnvironmentChanges Environment() const { return ProgramEnvironment(logFolder_.Path() / "statements.log", files_); }
    // The program run to its end, its statement log emptied first.
    CliResult Run(const std::vector<std::string>& arguments) const
    {
        std::filesystem::remove(logFolder_.Path() / "statements.log");
        return RunCli(arguments, Folder(), Environment());
    }
    // The database strings attached to, one per attach.
    std::vector<std::string> Attached() const
    {
        std::vector<std::string> attached;
        for (const std::string& record : ReadStatementLog(logFolder_.Path() / "statements.log")) {
            if (record.starts_with("ATTACH "))
                attached.push_back(record.substr(7));
        }
        return attached;
    }
    std::vector<std::string> RunArguments() const
    {
        std::filesystem::create_directories(BackupFolder());
        return {"fleet", "run",      "--targets",           TargetsPath().string(), "--parallel",
                "4",     "--report", ReportPath().string(), "--backup-dir",         BackupFolder().string()};
    }

private:
    TempDirectory folder_;
    TempDirectory logFolder_;
    IniFiles files_;
    std::string targets_;
    std::vector<std::string> shops_;
    std::map<std::string, std::unique_ptr<TestDatabase>> databases_;
    std::unique_ptr<DropRefusal> refusal_;
};

// One shop's failure changes no other shop: every reachable shop ends as one
// uninterrupted run would leave it, and the report has, per shop, a line
// written as it started, naming the backup it was to write, and one with its
// outcome once it ended, naming the backup it wrote.
TEST(FleetTest, EveryShopEndsAsItsOwnRunWouldLeaveItAndTheReportSaysHow)
{
    Chain chain;

    const CliResult result = chain.Run(chain.RunArguments());

    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::vector<json> all = ReportLines(chain.ReportPath());
    const std::vector<json> lines = EndLines(all);
    EXPECT_EQ(all.size(), 2 * Chain::kShops);
    EXPECT_EQ(lines.size(), Chain::kShops);
    for (const std::string& shop : chain.Shops()) {
        std::vector<json> own;
        for (const json& line : all) {
            if (line.at("shop") == shop)
                own.push_back(line);
        }
        ASSERT_EQ(own.size(), 2u) << shop;
        EXPECT_EQ(own[0].at("outcome"), "started") << shop;
        EXPECT_TRUE(
            own[0].at("backup").get<std::string>().starts_with(chain.BackupFolder().string() + "/" + shop + "-"))
            << own[0];
        // A shop that dropped nothing keeps no backup file.
        if (Chain::IsUnreachable(shop) || shop == "SHOP07")
            EXPECT_TRUE(own[1].at("backup").is_null()) << own[1];
        else
            EXPECT_EQ(own[1].at("backup"), own[0].at("backup")) << shop;
        EXPECT_EQ(own[1].at("database"), own[0].at("database")) << shop;
    }
    const std::map<std::string, std::string> outcomes = OutcomeByShop(lines);
    std::size_t backups = 0;
    for (const std::string& shop : chain.Shops()) {
        const std::string expected = Chain::IsUnreachable(shop) ? "unreachable"
                                     : shop == "SHOP07"         ? "nothing to do"
                                     : shop == "SHOP13"         ? "failed"
                                                                : "done";
        EXPECT_EQ(outcomes.at(shop), expected) << shop;
        if (Chain::IsUnreachable(shop))
            continue;
        // A shop with nothing to drop needed no backup.
        backups += shop == "SHOP07" ? 0 : 1;
        EXPECT_EQ(ListedLeft(chain.Database(shop).Path()), shop == "SHOP13" ? ListedFrom(54) : std::set<std::string>())
            << shop;
    }
    // A connect's cause as the client's codes give it, for the shops whose
    // connect failed alone.
    for (const json& line : lines) {
        if (line.at("outcome") == "done") {
            EXPECT_EQ(line.at("dropped"), kRemovalList.size()) << line;
        } else if (line.at("outcome") == "failed") {
            EXPECT_NE(line.at("failure").get<std::string>().find("drop refused by the test"), std::string::npos);
        } else if (line.at("outcome") == "unreachable") {
            EXPECT_FALSE(line.at("failure").is_null());
        }
        EXPECT_EQ(line.at("cause").is_null(), line.at("outcome") != "unreachable") << line;
    }
    // A backup per shop that dropped something, named after the shop.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(chain.BackupFolder())) {
        EXPECT_TRUE(entry.path().filename().string().starts_with("SHOP")) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, backups);
    // The summary names every shop and the totals.
    for (const std::string& shop : chain.Shops())
        EXPECT_NE(result.out.find(shop), std::string::npos) << shop;
    EXPECT_NE(result.out.find("20 shops, 16 done, 1 nothing to do, 1 failed, 2 unreachable."), std::string::npos)
        << result.out;
}

// Resuming from the report runs only the shops that were not done; once the
// cause of the failure is gone, the chain is finished.
TEST(FleetTest, ResumeRunsOnlyWhatWasNotDone)
{
    Chain chain;
    chain.Run(chain.RunArguments());
    chain.Refusal().AllowAll();

    std::vector<std::string> arguments = chain.RunArguments();
    arguments.push_back("--resume");
    arguments.push_back(chain.ReportPath().string());
    const CliResult result = chain.Run(arguments);

    EXPECT_EQ(result.exitCode, 1) << result.err;  // the unreachable shops are still so
    const std::vector<std::string> attached = chain.Attached();
    std::multiset<std::string> expected = {chain.Database("SHOP13").Path()};
    std::multiset<std::string> actual;
    for (const std::string& database : attached) {
        if (database.find("/nowhere/") == std::string::npos)
            actual.insert(database);
    }
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(ListedLeft(chain.Database("SHOP13").Path()).empty());
    const std::vector<json> lines = EndLines(ReportLines(chain.ReportPath()));
    EXPECT_EQ(lines.size(), Chain::kShops + 3);  // SHOP13 and the two unreachable ones again
    EXPECT_EQ(OutcomeByShop(lines).at("SHOP13"), "done");
    // Each of SHOP13's runs has a backup of its own, however soon the
    // second came after the first.
    std::size_t shop13Backups = 0;
    for (const auto& entry : std::filesystem::directory_iterator(chain.BackupFolder()))
        shop13Backups += entry.path().filename().string().starts_with("SHOP13-") ? 1 : 0;
    EXPECT_EQ(shop13Backups, 2u);
}

// A shop's backup name that an earlier run's file has taken, as when a
// fleet is run again within the second, gets the next free one; the
// earlier files stay as they were.
TEST(FleetTest, AShopsBackupTakesTheNextFreeName)
{
    TestDatabase database;
    TempDirectory folder;
    IniFiles files("", RecordingDrivers());
    WriteFile(folder.Path() / "shops.ini", ConnectionSection(database.Path()).Text("SHOP01"));
    const std::filesystem::path backups = folder.Path() / "backups";
    std::filesystem::create_directories(backups);
    // Every name the run can give in the next minute is taken.
    const auto now = std::chrono::system_clock::now();
    std::set<std::string> taken;
    for (int second = -1; second <= 60; ++second) {
        const std::time_t at = std::chrono::system_clock::to_time_t(now + std::chrono::seconds(second));
        std::tm utc{};
        gmtime_r(&at, &utc);
        char name[64];
        std::strftime(name, sizeof name, "SHOP01-%Y%m%dT%H%M%SZ.sql", &utc);
        WriteFile(backups / name, "");
        taken.insert(name);
    }

    const CliResult result = RunCli({"fleet", "run", "--targets", "shops.ini", "--backup-dir", "backups"},
                                    folder.Path(), {{"EMPTYTRIGGER_REGISTRY", files.RegistryPath()}});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(backups)) {
        const std::string name = entry.path().filename().string();
        if (!taken.contains(name))
            written.push_back(name);
        else
            EXPECT_EQ(std::filesystem::file_size(entry.path()), 0u) << name;
    }
    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(written[0].ends_with("Z-2.sql")) << written[0];
    EXPECT_TRUE(ListedLeft(database.Path()).empty());
}

// A shop's run takes the fleet's consent to split triggers on several
// events, and what its report notes (a description its server cannot take)
// reaches the shop's line. The shop's client and server are InterBase 6's.
TEST(FleetTest, EachShopsRunTakesTheSplitConsentAndItsNotesReachTheReport)
{
    TestDatabase database;
    // InterBase holds no statement over 64 KB.
    ApplyHardCases(database.Path(), HardCaseLength::Under64KB);
    TempDirectory folder;
    const ClientProfile& interbase = *ClientProfileNumbered(CLIENT_PROFILE_INTERBASE6);
    IniFiles files("", DriverSection("libdbexpint.so", ProfileLibraryName(interbase)));
    WriteFile(folder.Path() / "shops.ini", ConnectionSection(database.Path()).Text("HARD"));
    const EnvironmentChanges environment = {{"EMPTYTRIGGER_REGISTRY", files.RegistryPath()}};
    std::vector<std::string> arguments = {"fleet", "run", "--targets", "shops.ini", "--json"};

    const CliResult refused = RunCli(arguments, folder.Path(), environment);
    arguments.push_back("--split-multi-event");
    const CliResult split = RunCli(arguments, folder.Path(), environment);

    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(json::parse(refused.out).at("outcome"), "refused") << refused.out;
    EXPECT_EQ(split.exitCode, 0) << split.err;
    const json line = json::parse(split.out);
    EXPECT_EQ(line.at("outcome"), "done") << split.out;
    EXPECT_NE(line.at("notes").get<std::string>().find("has no COMMENT ON"), std::string::npos) << split.out;
    EXPECT_TRUE(ListedLeft(database.Path()).empty());
}

struct BadTargets {
    std::string name;
    std::string targets;  // the targets file; "<db>" stands for a real database
    std::vector<std::string> extra;
    std::string complaint;
    std::string command = "run";
};

void PrintTo(const BadTargets& bad, std::ostream* out)
{
    *out << bad.name;
}

class FleetBadTargetsTest : public ::testing::TestWithParam<BadTargets> {};

// Refused before any shop is touched: exit code 2, a text that says why,
// nothing attached, no report line, no backup.
TEST_P(FleetBadTargetsTest, IsRefusedWithExitCode2BeforeAnyShopIsTouched)
{
    TestDatabase database;
    CliShop shop(database.Path());
    std::string targets = GetParam().targets;
    for (std::size_t at; (at = targets.find("<db>")) != std::string::npos;)
        targets.replace(at, 4, database.Path());
    WriteFile(shop.Folder() / "shops.ini", targets);
    WriteFile(shop.Folder() / "a-file", "");
    std::vector<std::string> arguments = {"fleet",     GetParam().command, "--targets",
                                          "shops.ini", "--report",         "fleet.jsonl"};
    arguments.insert(arguments.end(), GetParam().extra.begin(), GetParam().extra.end());

    const CliResult result = shop.Run(arguments);

    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(GetParam().complaint), std::string::npos) << result.err;
    EXPECT_TRUE(shop.Records().empty());
    EXPECT_TRUE(shop.Backups().empty());
    EXPECT_EQ(ReadText(shop.Folder() / "fleet.jsonl"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FleetBadTargetsTest,
    ::testing::Values(
        BadTargets{"NoSections", "; nothing here\nDatabase=<db>\n", {}, "holds no section"},
        BadTargets{"Missing", "", {"--targets", "no-such.ini"}, "was not found"},
        BadTargets{"DuplicateShop", "[A]\nDatabase=<db>\n[B]\nDatabase=<db>\n[a]\nDatabase=<db>\n", {}, "occurs twice"},
        BadTargets{"ShopWithoutDatabase", "[A]\nDatabase=<db>\n[B]\nUser_Name=sysdba\n", {}, "[B]"},
        BadTargets{"NamesThatMeet", "[A B]\nDatabase=<db>\n[A_B]\nDatabase=<db>\n", {}, "share its backup file name"},
        BadTargets{"PasswordVariablesThatMeet",
                   "[shop-7]\nDatabase=<db>\n[shop_7]\nDatabase=<db>\n",
                   {},
                   "would share the password variable EMPTYTRIGGER_PASSWORD_SHOP_7 with the shop [shop-7]"},
        BadTargets{"RestoreWithoutAReport",
                   "[A]\nDatabase=<db>\n",
                   {"--from", "no-such.jsonl"},
                   "Cannot read the fleet report 'no-such.jsonl' to restore from: it was not found",
                   "restore"},
        BadTargets{"RestoreFromNothing", "[A]\nDatabase=<db>\n", {}, "fleet restore needs --from FILE", "restore"},
        BadTargets{"UnknownOnly", "[A]\nDatabase=<db>\n", {"--only", "A,C"}, "--only names [C]"},
        BadTargets{"BackupFolderIsAFile", "[A]\nDatabase=<db>\n", {"--backup-dir", "a-file"}, "Cannot write backups"}),
    [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

// fleet check looks at every shop and changes nothing: a shop a run could go
// ahead on is done, the ones that cannot be reached say so. Its summary
// shows the listed triggers each shop has, and no column of drops.
TEST(FleetTest, CheckLooksAtEveryShopAndChangesNothing)
{
    Chain chain;

    const CliResult result = chain.Run({"fleet", "check", "--targets", chain.TargetsPath().string(), "--json"});
    const CliResult summary = chain.Run({"fleet", "check", "--targets", chain.TargetsPath().string()});

    EXPECT_EQ(result.exitCode, 1);  // two shops cannot be reached
    std::map<std::string, json> byShop;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        const json shop = json::parse(line);
        byShop[shop.at("shop")] = shop;
    }
    for (const std::string& shop : chain.Shops()) {
        const json& line = byShop[shop];
        EXPECT_EQ(line.at("outcome"), Chain::IsUnreachable(shop) ? "unreachable" : "done") << line;
        EXPECT_FALSE(line.contains("dropped")) << line;
        if (Chain::IsUnreachable(shop))
            continue;
        const std::size_t present = shop == "SHOP07" ? 0 : kRemovalList.size();
        EXPECT_EQ(line.at("present"), present) << line;
        EXPECT_EQ(ListedLeft(chain.Database(shop).Path()).size(), present);
    }
    EXPECT_TRUE(summary.out.starts_with("Shop    Outcome        Present  Seconds  Note\n")) << summary.out;
    EXPECT_TRUE(std::regex_search(summary.out, std::regex("\nSHOP01  done +108 +[0-9.]+\n"))) << summary.out;
    EXPECT_TRUE(std::regex_search(summary.out, std::regex("\nSHOP07  done +0 +[0-9.]+\n"))) << summary.out;
}

// A shop whose server hangs after the connect holds up no other shop: it is
// given up soon after --shop-timeout (the grace for the cancel that a hung
// server does not answer is a second) and reported as failed, and the fleet
// goes on and ends. Meanwhile the progress line counts the hung shop's
// seconds, while the fleet waits for a free place for the next shop.
TEST(FleetServerTest, AShopThatHangsIsGivenUpAfterTheShopTimeout)
{
    const std::optional<ServerSettings> shared = ServerSettings::Load();
    ASSERT_TRUE(shared) << "the loopback server fixture did not run";
    PrivateServer server(*shared);
    ServerDatabase hanging(server.Settings());
    TestDatabase healthy;
    TempDirectory folder;
    IniFiles files("", RecordingDrivers());
    WriteFile(folder.Path() / "shops.ini", ConnectionSection(hanging.DatabaseString())
                                                   .Set("User_Name", shared->owner)
                                                   .Set("Password", shared->ownerPassword)
                                                   .Text("HANGS") +
                                               ConnectionSection(healthy.Path()).Text("HEALTHY"));
    const std::string freeze = server.Command("private-freeze");
    // The limit is long enough beside the slack that a shop given up on at
    // twice the limit, or later, still fails the test; the slack is for a
    // busy machine.
    constexpr int kShopTimeout = 10;
    constexpr int kCancelGrace = 1;
    constexpr int kSlack = 5;

    CliProcess fleet(
        {"fleet", "run", "--targets", "shops.ini", "--parallel", "1", "--no-backup", "--shop-timeout",
         std::to_string(kShopTimeout), "--report", "fleet.jsonl"},
        folder.Path(),
        {{"EMPTYTRIGGER_REGISTRY", files.RegistryPath()}, {"EMPTYTRIGGER_ACTION", "isc_dsql_execute:3:" + freeze}},
        true);
    const CliResult result = fleet.Wait();
    server.Thaw();

    EXPECT_EQ(result.exitCode, 1) << result.out;
    const std::vector<json> lines = EndLines(ReportLines(folder.Path() / "fleet.jsonl"));
    const std::map<std::string, std::string> outcomes = OutcomeByShop(lines);
    EXPECT_EQ(outcomes.at("HANGS"), "failed");
    EXPECT_EQ(outcomes.at("HEALTHY"), "done");
    for (const json& line : lines) {
        if (line.at("shop") != "HANGS")
            continue;
        EXPECT_NE(line.at("failure").get<std::string>().find("did not finish within " + std::to_string(kShopTimeout) +
                                                             " seconds"),
                  std::string::npos)
            << line;
        // The shop's own clock, from its start to the fleet giving up on it.
        EXPECT_GE(line.at("seconds").get<double>(), kShopTimeout) << "given up before the limit";
        EXPECT_LT(line.at("seconds").get<double>(), kShopTimeout + kCancelGrace + kSlack)
            << "the limit, the grace for the cancel, the slack";
    }
    EXPECT_TRUE(ListedLeft(healthy.Path()).empty());
    std::set<std::string> counted;
    const std::regex progress("slowest: HANGS, ([0-9]+) s");
    for (auto match = std::sregex_iterator(result.out.begin(), result.out.end(), progress);
         match != std::sregex_iterator(); ++match)
        counted.insert((*match)[1]);
    EXPECT_GE(counted.size(), 2u) << result.out;
}

// Killing the fleet loses no line of a shop already reported: each line is
// on the disk before the next shop starts to count, and whole; a shop with
// only its started line was under way. The shops are
// on the loopback server, as a chain's are: a fleet killed while it runs the
// embedded engine can die holding one of the engine's shared locks, and then
// every later attachment to that file waits for ever.
TEST(FleetServerTest, AKillLosesNoReportedShop)
{
    const auto settings = ServerSettings::Load();
    ASSERT_TRUE(settings) << "the loopback server did not start";
    TempDirectory folder;
    IniFiles files("", RecordingDrivers());
    const int closedPort = FreeLoopbackPort();
    std::map<std::string, std::unique_ptr<ServerDatabase>> databases;
    std::string targets;
    for (const std::string shop : {"SHOP01", "SHOP02", "SHOP03", "SHOP04", "SHOP05", "SHOP06", "SHOP07", "SHOP08"}) {
        std::string database = "127.0.0.1/" + std::to_string(closedPort) + ":/nowhere/POSDATA.FDB";
        if (shop != "SHOP02") {
            databases[shop] = std::make_unique<ServerDatabase>(*settings);
            database = databases[shop]->DatabaseString();
        }
        targets += ConnectionSection(database)
                       .Set("User_Name", settings->owner)
                       .Set("Password", settings->ownerPassword)
                       .Text(shop) +
                   "\n";
    }
    WriteFile(folder.Path() / "shops.ini", targets);
    std::filesystem::create_directories(folder.Path() / "backups");
    std::vector<std::string> arguments = {"fleet", "run",      "--targets",   "shops.ini",    "--parallel",
                                          "1",     "--report", "fleet.jsonl", "--backup-dir", "backups"};
    const EnvironmentChanges environment = {{"EMPTYTRIGGER_REGISTRY", files.RegistryPath()},
                                            {"EMPTYTRIGGER_PASSWORD", std::nullopt}};
    const std::filesystem::path report = folder.Path() / "fleet.jsonl";
    {
        CliProcess fleet(arguments, folder.Path(), environment);
        const std::regex thirdEnded("\"shop\": \"SHOP03\"[^\n]*\"outcome\": \"done\"");
        while (!std::regex_search(ReadText(report), thirdEnded) && fleet.Running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        fleet.Kill();
        fleet.Wait();
    }

    const std::vector<json> lines = EndLines(ReportLines(report));
    ASSERT_GE(lines.size(), 3u);
    for (const json& line : lines) {
        const std::string shop = line.at("shop");
        if (shop == "SHOP02") {
            EXPECT_EQ(line.at("outcome"), "unreachable");
            continue;
        }
        EXPECT_EQ(line.at("outcome"), "done") << shop;
        EXPECT_EQ(databases.at(shop)->Triggers(), TestDatabase::SurvivingTriggers()) << shop;
    }
    // A resumed fleet finishes the chain from there.
    arguments.push_back("--resume");
    arguments.push_back("fleet.jsonl");
    RunCli(arguments, folder.Path(), environment);
    for (const auto& [shop, database] : databases)
        EXPECT_EQ(database->Triggers(), TestDatabase::SurvivingTriggers()) << shop;
}

// The shops --only names, and those alone, run: atomically where asked,
// each with the password of its own variable before the one for all, which
// shows nowhere; a shop whose trigger cannot be backed up is refused and
// keeps every trigger.
TEST(FleetServerTest, OnlyTheNamedShopsRunAtomicallyWithTheirOwnPasswords)
{
    const auto settings = ServerSettings::Load();
    ASSERT_TRUE(settings) << "the loopback server did not start";
    TempDirectory folder;
    IniFiles files("", RecordingDrivers());
    TempDirectory logFolder;
    const TestDatabase withoutSource;
    withoutSource.Execute(
        "UPDATE RDB$TRIGGERS SET RDB$TRIGGER_SOURCE = NULL WHERE RDB$TRIGGER_NAME = 'PRODWAITTRIGGER2'");
    std::map<std::string, std::unique_ptr<ServerDatabase>> databases;
    databases["OWNPASS"] = std::make_unique<ServerDatabase>(*settings);
    databases["SHAREDPASS"] = std::make_unique<ServerDatabase>(*settings);
    databases["LEFTOUT"] = std::make_unique<ServerDatabase>(*settings);
    databases["NOSOURCE"] = std::make_unique<ServerDatabase>(*settings, withoutSource);
    std::string targets;
    for (const auto& [shop, database] : databases)
        targets += ConnectionSection(database->DatabaseString()).Set("User_Name", settings->owner).Text(shop) + "\n";
    WriteFile(folder.Path() / "shops.ini", targets);
    const std::filesystem::path log = logFolder.Path() / "statements.log";

    const CliResult result = RunCli({"fleet", "run", "--targets", "shops.ini", "--only", "ownpass,SHAREDPASS,NOSOURCE",
                                     "--atomic", "--report", "fleet.jsonl"},
                                    folder.Path(),
                                    {{"EMPTYTRIGGER_REGISTRY", files.RegistryPath()},
                                     {"EMPTYTRIGGER_STATEMENT_LOG", log.string()},
                                     {"EMPTYTRIGGER_PASSWORD_OWNPASS", settings->ownerPassword},
                                     {"EMPTYTRIGGER_PASSWORD_NOSOURCE", settings->ownerPassword},
                                     {"EMPTYTRIGGER_PASSWORD", "wrong-password"}});

    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::map<std::string, std::string> outcomes = OutcomeByShop(ReportLines(folder.Path() / "fleet.jsonl"));
    // A wrong password is the server's answer: the shop was reached, and failed.
    EXPECT_EQ(outcomes, (std::map<std::string, std::string>{
                            {"OWNPASS", "done"}, {"SHAREDPASS", "failed"}, {"NOSOURCE", "refused"}}));
    for (const json& line : EndLines(ReportLines(folder.Path() / "fleet.jsonl")))
        EXPECT_EQ(line.at("cause"), line.at("shop") == "SHAREDPASS" ? json("wrong_login") : json()) << line;
    EXPECT_EQ(databases["OWNPASS"]->Triggers(), TestDatabase::SurvivingTriggers());
    const std::size_t everyTrigger = TestDatabase::SurvivingTriggers().size() + kRemovalList.size();
    EXPECT_EQ(databases["SHAREDPASS"]->Triggers().size(), everyTrigger);
    EXPECT_EQ(databases["LEFTOUT"]->Triggers().size(), everyTrigger);
    EXPECT_EQ(databases["NOSOURCE"]->Triggers().size(), everyTrigger);
    const std::vector<std::string> records = ReadStatementLog(log);
    for (const std::string& record : records)
        EXPECT_EQ(record.find(databases["LEFTOUT"]->Path()), std::string::npos) << record;
    std::size_t blocks = 0;
    for (const std::string& statement : PreparedStatements(records))
        blocks += statement.starts_with("EXECUTE BLOCK") ? 1 : 0;
    EXPECT_EQ(blocks, 1u);  // the one shop that dropped, in one block
    for (const std::string& text : {result.out, result.err, ReadText(folder.Path() / "fleet.jsonl")}) {
        EXPECT_EQ(text.find(settings->ownerPassword), std::string::npos);
        EXPECT_EQ(text.find("wrong-password"), std::string::npos);
    }
}

}  // namespace

namespace {

// A few shops on embedded databases, every one reachable, with the files a
// fleet needs: the targets file, the driver definitions with the recording
// client, a working folder for the program, its backups and its report.
class Shops : public FleetFolder {
public:
    explicit Shops(std::size_t count)
    {
        for (std::size_t i = 1; i <= count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "SHOP%02zu", i);
            names_.push_back(name);
            databases_[name] = std::make_unique<TestDatabase>();
            paths_[name] = databases_[name]->Path();
        }
        WriteTargets();
    }

    const std::vector<std::string>& Names() const { return names_; }
    const TestDatabase& Database(const std::string& shop) const { return *databases_.at(shop); }

    // The shop's section names another, fresh, database from now on.
    void MoveToNewDatabase(const std::string& shop)
    {
        databases_[shop] = std::make_unique<TestDatabase>();
        paths_[shop] = databases_[shop]->Path();
        WriteTargets();
    }

    // The shops whose databases the last program attached to.
    std::set<std::string> Attached() const
    {
        std::set<std::string> attached;
        for (const std::string& record : ReadStatementLog(LogPath())) {
            for (const auto& [shop, path] : paths_) {
                if (record == "ATTACH " + path)
                    attached.insert(shop);
            }
        }
        return attached;
    }

private:
    void WriteTargets() const
    {
        std::string targets;
        for (const std::string& shop : names_)
            targets += ConnectionSection(paths_.at(shop)).Set("User_Name", "SYSDBA").Text(shop) + "\n";
        WriteTargetsFile(targets);
    }

    std::vector<std::string> names_;
    std::map<std::string, std::unique_ptr<TestDatabase>> databases_;
    std::map<std::string, std::string> paths_;
};

struct Resumption {
    std::string name;
    std::vector<std::string> firstOnly;  // the shops of the first fleet; none for all
    std::function<void(Shops&)> between;
    std::set<std::string> attached;  // the shops the resumed fleet works on
};

void PrintTo(const Resumption& resumption, std::ostream* out)
{
    *out << resumption.name;
}

class FleetResumeTest : public ::testing::TestWithParam<Resumption> {};

// A fleet resumed from its report (the same file, as one command line for
// the first fleet and every retry has it) works on the shops that the report
// does not show done, name and database alike, and exits with 0 when all of
// them are done: when none is left, too. Every line of the report reads,
// but one that was cut short before.
TEST_P(FleetResumeTest, WorksOnWhatIsNotDoneAndExitsWith0WhenAllIs)
{
    const Resumption& resumption = GetParam();
    Shops shops(3);
    std::vector<std::string> arguments = shops.Arguments("run");
    arguments.insert(arguments.end(), {"--resume", "fleet.jsonl"});
    std::vector<std::string> first = shops.Arguments("run", OnlyShops(resumption.firstOnly));
    ASSERT_EQ(shops.Run(first).exitCode, 0);
    resumption.between(shops);

    const CliResult resumed = shops.Run(arguments);

    EXPECT_EQ(resumed.exitCode, 0) << resumed.out << resumed.err;
    EXPECT_EQ(shops.Attached(), resumption.attached);
    for (const std::string& shop : shops.Names())
        EXPECT_TRUE(ListedLeft(shops.Database(shop).Path()).empty()) << shop;
    std::istringstream report(ReadText(shops.Report()));
    std::size_t unreadable = 0;
    std::set<std::string> ended;
    for (std::string line; std::getline(report, line);) {
        try {
            const json read = json::parse(line);
            if (read.at("outcome") == "done" || read.at("outcome") == "nothing to do")
                ended.insert(read.at("shop"));
        } catch (const json::exception&) {
            ++unreadable;
            EXPECT_EQ(line, "{\"shop\": \"SHOP03\", \"comm");
        }
    }
    EXPECT_LE(unreadable, 1u);
    for (const std::string& shop : resumption.attached)
        EXPECT_TRUE(ended.contains(shop)) << shop;
}

INSTANTIATE_TEST_SUITE_P(
    Resumptions, FleetResumeTest,
    ::testing::Values(
        Resumption{"EverySelectedShopDoneBefore", {}, [](Shops&) {}, {}},
        Resumption{"AReportNotMadeYet",
                   {},
                   [](Shops& shops) { std::filesystem::remove(shops.Report()); },
                   {"SHOP01", "SHOP02", "SHOP03"}},
        Resumption{"ACorrectedDatabase", {}, [](Shops& shops) { shops.MoveToNewDatabase("SHOP02"); }, {"SHOP02"}},
        Resumption{"AReportCutShortWithinALine",
                   {"SHOP01"},
                   [](Shops& shops) {
                       std::ofstream(shops.Report(), std::ios::app | std::ios::binary)
                           << "{\"shop\": \"SHOP03\", \"comm";
                   },
                   {"SHOP02", "SHOP03"}}),
    [](const auto& info) { return info.param.name; });

// --only, with every shop it names done before: nothing is left, and that is
// done.
TEST(FleetTest, AResumeOfTheNamedShopsAloneExitsWith0)
{
    Shops shops(3);
    ASSERT_EQ(shops.Run(shops.Arguments("run", OnlyShops({"SHOP01", "SHOP02"}))).exitCode, 0);
    std::vector<std::string> arguments = shops.Arguments("run", OnlyShops({"SHOP02"}));
    arguments.insert(arguments.end(), {"--resume", "fleet.jsonl"});

    const CliResult resumed = shops.Run(arguments);

    EXPECT_EQ(resumed.exitCode, 0) << resumed.out;
    EXPECT_NE(resumed.out.find("1 shop, 1 done before."), std::string::npos) << resumed.out;
    EXPECT_TRUE(shops.Attached().empty());
}

// Each shop connects, and check judges its definition, with its section as
// the fleet read and checked it before any shop ran: a targets file changed
// meanwhile (here by the first shop's first statement, to one that holds
// neither shop) reaches no shop.
class FleetTargetsReadOnceTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FleetTargetsReadOnceTest, EachShopWorksWithItsSectionAsItWasChecked)
{
    Shops shops(2);
    const std::string rewrite = "printf '[ELSEWHERE]\\nDatabase=/nowhere/A.FDB\\n' > shops.ini";

    const CliResult result =
        shops.Run(shops.Arguments(GetParam()), {{"EMPTYTRIGGER_ACTION", "isc_dsql_execute:1:" + rewrite}});

    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(shops.Attached(), (std::set<std::string>{"SHOP01", "SHOP02"}));
    EXPECT_EQ(OutcomeByShop(ReportLines(shops.Report())),
              (std::map<std::string, std::string>{{"SHOP01", "done"}, {"SHOP02", "done"}}));
    EXPECT_NE(ReadText(shops.Folder() / "shops.ini").find("/nowhere/"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Commands, FleetTargetsReadOnceTest, ::testing::Values("run", "check"));

// fleet restore brings back every trigger that the report's backups hold for
// each shop, the newest backup first: a trigger that two runs dropped comes
// back as the later run found it. A shop that no line names a backup for has
// nothing to do; a restore resumed from its own report is done before.
TEST(FleetTest, RestoreBringsEachTriggerBackAsTheLastRunFoundIt)
{
    Shops shops(2);
    const std::string changed = std::string(kRemovalList[0].trigger);
    const std::string newer = "AS\nBEGIN\n  /* as the shop changed it */\nEND";
    ASSERT_EQ(shops.Run(shops.Arguments("run", OnlyShops({"SHOP01"}))).exitCode, 0);
    std::vector<std::string> restore = shops.Arguments("restore");
    restore.insert(restore.end(), {"--from", "fleet.jsonl"});
    ASSERT_EQ(shops.Run(restore).exitCode, 0);
    shops.Database("SHOP01").Execute("ALTER TRIGGER " + changed + " " + newer);
    ASSERT_EQ(shops.Run(shops.Arguments("run", OnlyShops({"SHOP01"}))).exitCode, 0);
    const TriggerCatalog before = ReadTriggerCatalog(shops.Database("SHOP02").Path());
    restore[restore.size() - 3] = "restores.jsonl";  // the report

    const CliResult result = shops.Run(restore);

    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(ListedLeft(shops.Database("SHOP01").Path()).size(), kRemovalList.size());
    EXPECT_EQ(ReadTriggerCatalog(shops.Database("SHOP01").Path()).at(changed).source.value_or(""), newer);
    EXPECT_EQ(ReadTriggerCatalog(shops.Database("SHOP02").Path()), before);
    std::map<std::string, json> byShop;
    for (const json& line : EndLines(ReportLines(shops.Folder() / "restores.jsonl")))
        byShop[line.at("shop")] = line;
    ASSERT_EQ(byShop.size(), 2u);
    const json& first = byShop.at("SHOP01");
    EXPECT_EQ(first.at("outcome"), "done") << first;
    EXPECT_EQ(first.at("backups"), 2) << first;
    EXPECT_EQ(first.at("restored"), kRemovalList.size()) << first;
    EXPECT_EQ(first.at("already_present"), kRemovalList.size()) << first;
    std::vector<std::string> runBackups;  // oldest first
    for (const json& line : EndLines(ReportLines(shops.Report()))) {
        if (line.at("command") == "run")
            runBackups.push_back(line.at("backup"));
    }
    ASSERT_EQ(runBackups.size(), 2u);
    EXPECT_EQ(first.at("from"), runBackups[1] + "\n" + runBackups[0]);
    EXPECT_EQ(byShop.at("SHOP02").at("outcome"), "nothing to do") << byShop.at("SHOP02");
    EXPECT_TRUE(std::regex_search(result.out, std::regex("\nSHOP01  done +2 +108 +108 +[0-9.]+\n"))) << result.out;

    restore.insert(restore.end(), {"--resume", "restores.jsonl"});
    const CliResult again = shops.Run(restore);
    EXPECT_EQ(again.exitCode, 0) << again.out;
    EXPECT_NE(again.out.find("2 shops, 2 done before."), std::string::npos) << again.out;
    EXPECT_TRUE(shops.Attached().empty());
}

// The restore options go to each shop's restore: with --keep-going a shop
// whose first trigger cannot be created (its name taken, on another table)
// gets every other one back, and fails, naming that one.
TEST(FleetTest, RestoreHandsItsOptionsToEachShop)
{
    Shops shops(1);
    ASSERT_EQ(shops.Run(shops.Arguments("run")).exitCode, 0);
    const std::string taken = std::string(kRemovalList[0].trigger);
    shops.Database("SHOP01").Execute("CREATE TRIGGER " + taken + " FOR PRODUCT BEFORE INSERT AS BEGIN END");
    std::vector<std::string> restore = shops.Arguments("restore");
    restore[restore.size() - 1] = "restores.jsonl";  // the report
    restore.insert(restore.end(), {"--from", "fleet.jsonl", "--keep-going"});

    const CliResult result = shops.Run(restore);

    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    const std::vector<json> lines = EndLines(ReportLines(shops.Folder() / "restores.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("outcome"), "failed") << lines[0];
    EXPECT_EQ(lines[0].at("restored"), kRemovalList.size() - 1) << lines[0];
    EXPECT_NE(lines[0].at("notes").get<std::string>().find("Trigger " + taken + " on table "), std::string::npos)
        << lines[0];
    EXPECT_EQ(ListedLeft(shops.Database("SHOP01").Path()).size(), kRemovalList.size() - 1);
}

struct History {
    std::string name;
    std::vector<std::string> lines;    // the report, "<db>" for the shop's Database now
    std::vector<std::string> backups;  // newest first, "?" after one named only at a start
    bool doneBefore;
};

void PrintTo(const History& history, std::ostream* out)
{
    *out << history.name;
}

class FleetReportTest : public ::testing::TestWithParam<History> {};

std::string Line(const std::string& outcome, const std::string& backup, const std::string& database = "<db>",
                 const std::string& shop = "SHOP01")
{
    return "{\"shop\": \"" + shop + "\", \"command\": \"run\", \"database\": \"" + database + "\", \"outcome\": \"" +
           outcome + "\", \"backup\": " + (backup.empty() ? "null" : "\"" + backup + "\"") + "}";
}

// What an earlier report says of a shop: whether it is done, and which
// backups hold its triggers, newest first.
TEST_P(FleetReportTest, TellsWhatIsDoneAndWhichBackupsHoldTheShopsTriggers)
{
    const History& history = GetParam();
    const FleetShop shop{"Shop01", {}, "/db/SHOP01.FDB"};
    std::string text;
    for (std::string line : history.lines) {
        for (std::size_t at; (at = line.find("<db>")) != std::string::npos;)
            line.replace(at, 4, shop.database);
        text += line + "\n";
    }
    const std::vector<ReportLine> lines = ReadReportLines(text);

    std::vector<std::string> backups;
    for (const NamedBackup& backup : BackupsOf(lines, shop))
        backups.push_back(backup.path + (backup.onlyAtStart ? "?" : ""));
    EXPECT_EQ(backups, history.backups);
    EXPECT_EQ(DoneBefore(lines, Command::Run, {shop}).contains("Shop01"), history.doneBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, FleetReportTest,
    ::testing::Values(
        History{"Done", {Line("started", "a.sql"), Line("done", "a.sql")}, {"a.sql"}, true},
        History{"KilledThenResumed",
                {Line("started", "a.sql"), Line("started", "b.sql"), Line("nothing to do", "b.sql")},
                {"b.sql", "a.sql?"},
                true},
        History{"KilledLast",
                {Line("started", "a.sql"), Line("done", "a.sql"), Line("started", "b.sql")},
                {"b.sql?", "a.sql"},
                false},
        History{"UnreachableMadeNoBackup", {Line("started", "a.sql"), Line("unreachable", "")}, {}, false},
        History{"NotKnown", {Line("started", "a.sql"), Line("not known", "a.sql")}, {"a.sql"}, false},
        History{"DoneThenFailed", {Line("done", "a.sql"), Line("failed", "b.sql")}, {"b.sql", "a.sql"}, false},
        History{"AKilledRunsNameTakenAgain",
                {Line("started", "a.sql"), Line("started", "a.sql"), Line("done", "a.sql")},
                {"a.sql"},
                true},
        History{"AnotherDatabase", {Line("done", "a.sql", "/db/OLD.FDB")}, {}, false},
        History{"AnotherShop", {Line("done", "a.sql", "<db>", "SHOP02")}, {}, false},
        History{"ACutLineIsPassedOver", {Line("done", "a.sql"), "{\"shop\": \"SHOP01\", \"comm"}, {"a.sql"}, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
