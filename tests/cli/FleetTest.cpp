// emptytrigger-cli fleet over a chain of shops: real embedded databases, some
// that cannot be reached, one that refuses a drop, one already clean; the
// report, resuming, a kill of the whole fleet, and targets it refuses.
#include "removal/RemovalList.h"
#include "tests/cli/CliShop.h"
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
#include <map>
#include <memory>
#include <set>
#include <thread>

namespace {

using json = nlohmann::json;

// The report's lines, each parsed; a line that is not JSON fails the test.
std::vector<json> ReportLines(const std::filesystem::path& path)
{
    std::vector<json> lines;
    std::istringstream text(ReadText(path));
    for (std::string line; std::getline(text, line);) {
        try {
            lines.push_back(json::parse(line));
        } catch (const json::exception& failure) {
            ADD_FAILURE() << "not a JSON line: " << line;
        }
    }
    return lines;
}

std::map<std::string, std::string> OutcomeByShop(const std::vector<json>& lines)
{
    std::map<std::string, std::string> outcomes;
    for (const json& line : lines)
        outcomes[line.at("shop").get<std::string>()] = line.at("outcome").get<std::string>();
    return outcomes;
}

// The listed triggers still on their tables.
std::set<std::string> ListedLeft(const std::string& database)
{
    const TriggerCatalog catalog = ReadTriggerCatalog(database);
    std::set<std::string> left;
    for (const RemovalEntry& entry : kRemovalList) {
        const auto found = catalog.find(std::string(entry.trigger));
        if (found != catalog.end() && found->second.table == entry.table)
            left.insert(std::string(entry.trigger));
    }
    return left;
}

std::set<std::string> ListedFrom(std::size_t entry)
{
    std::set<std::string> listed;
    for (std::size_t i = entry - 1; i < kRemovalList.size(); ++i)
        listed.insert(std::string(kRemovalList[i].trigger));
    return listed;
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

    EnvironmentChanges Environment() const
    {
        return {{"EMPTYTRIGGER_STATEMENT_LOG", (logFolder_.Path() / "statements.log").string()},
                {"EMPTYTRIGGER_REGISTRY", files_.RegistryPath()},
                {"EMPTYTRIGGER_PASSWORD", std::nullopt}};
    }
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
// uninterrupted run would leave it, and the report has one line per shop
// with its outcome, flushed as each finished.
TEST(FleetTest, EveryShopEndsAsItsOwnRunWouldLeaveItAndTheReportSaysHow)
{
    Chain chain;

    const CliResult result = chain.Run(chain.RunArguments());

    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::vector<json> lines = ReportLines(chain.ReportPath());
    EXPECT_EQ(lines.size(), Chain::kShops);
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
    for (const json& line : lines) {
        if (line.at("outcome") == "done") {
            EXPECT_EQ(line.at("dropped"), kRemovalList.size()) << line;
        } else if (line.at("outcome") == "failed") {
            EXPECT_NE(line.at("failure").get<std::string>().find("drop refused by the test"), std::string::npos);
        } else if (line.at("outcome") == "unreachable") {
            EXPECT_FALSE(line.at("failure").is_null());
        }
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
    const std::vector<json> lines = ReportLines(chain.ReportPath());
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
    std::vector<std::string> arguments = {"fleet", "run", "--targets", "shops.ini", "--report", "fleet.jsonl"};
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
        BadTargets{"UnknownOnly", "[A]\nDatabase=<db>\n", {"--only", "A,C"}, "--only names [C]"},
        BadTargets{"BackupFolderIsAFile", "[A]\nDatabase=<db>\n", {"--backup-dir", "a-file"}, "Cannot write backups"}),
    [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

// fleet check looks at every shop and changes nothing: a shop a run could go
// ahead on is done, the ones that cannot be reached say so.
TEST(FleetTest, CheckLooksAtEveryShopAndChangesNothing)
{
    Chain chain;

    const CliResult result = chain.Run({"fleet", "check", "--targets", chain.TargetsPath().string(), "--json"});

    EXPECT_EQ(result.exitCode, 1);  // two shops cannot be reached
    std::map<std::string, std::string> outcomes;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        const json shop = json::parse(line);
        outcomes[shop.at("shop")] = shop.at("outcome");
    }
    for (const std::string& shop : chain.Shops()) {
        EXPECT_EQ(outcomes[shop], Chain::IsUnreachable(shop) ? "unreachable" : "done") << shop << "\n" << result.out;
        if (!Chain::IsUnreachable(shop)) {
            EXPECT_EQ(ListedLeft(chain.Database(shop).Path()).size(), shop == "SHOP07" ? 0u : kRemovalList.size());
        }
    }
}

// A shop whose server hangs after the connect holds up no other shop: it is
// given up after --shop-timeout and reported as failed, and the fleet goes
// on and ends.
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
    const std::string freeze = std::string(FIREBIRD_TEST_SERVER_SCRIPT) + " private-freeze " +
                               std::to_string(server.Settings().port) + " >/dev/null";

    const auto start = std::chrono::steady_clock::now();
    const CliResult result = RunCli(
        {"fleet", "run", "--targets", "shops.ini", "--parallel", "1", "--no-backup", "--shop-timeout", "3", "--report",
         "fleet.jsonl"},
        folder.Path(),
        {{"EMPTYTRIGGER_REGISTRY", files.RegistryPath()}, {"EMPTYTRIGGER_ACTION", "isc_dsql_execute:3:" + freeze}});
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    server.Thaw();

    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_LE(seconds, 3 + 10 + 10) << "the shop timeout, the grace for the cancel, the healthy shop";
    const std::map<std::string, std::string> outcomes = OutcomeByShop(ReportLines(folder.Path() / "fleet.jsonl"));
    EXPECT_EQ(outcomes.at("HANGS"), "failed");
    EXPECT_EQ(outcomes.at("HEALTHY"), "done");
    EXPECT_NE(ReadText(folder.Path() / "fleet.jsonl").find("did not finish within 3 seconds"), std::string::npos);
    EXPECT_TRUE(ListedLeft(healthy.Path()).empty());
}

// Killing the fleet loses no line of a shop already reported: each line is
// on the disk before the next shop starts to count, and whole. The shops are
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
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ReadText(report).find("SHOP03") == std::string::npos && std::chrono::steady_clock::now() < deadline &&
               fleet.Running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        fleet.Kill();
        fleet.Wait();
    }

    const std::vector<json> lines = ReportLines(report);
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
