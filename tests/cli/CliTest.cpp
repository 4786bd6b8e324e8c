// The real emptytrigger-cli as a technician runs it: a process of its own
// against real embedded databases copied from the point-of-sale template,
// with its exit code, its output and what reached the database client.
#include "cli/PresentTriggers.h"
#include "cli/backup/BackupFile.h"
#include "cli/backup/BackupReader.h"
#include "cli/backup/ListedEntries.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "removal/RemovalList.h"
#include "removal/TriggerRemoval.h"
#include "tests/cli/CliShop.h"
#include "tests/cli/HardCases.h"
#include "tests/cli/TriggerCatalog.h"
#include "tests/fixtures/DropRefusal.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/ServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/support/StatementLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

namespace {

using json = nlohmann::json;

std::string Name(std::string_view name)
{
    return std::string(name);
}

// The database's path stands in the ATTACH record; the rest must match.
std::vector<std::string> WithoutDatabasePath(std::vector<std::string> records)
{
    for (std::string& record : records) {
        if (record.starts_with("ATTACH "))
            record = "ATTACH";
    }
    return records;
}

// Every call that reached the database client while the window's own steps
// (its connection, query and removal run, as the window owns them) ran the
// removal on `database`.
std::vector<std::string> WindowRecords(const std::string& database)
{
    TempDirectory logs;
    ScopedStatementLog log(logs.Path() / "window.log");
    IniFiles files(ConnectionSection(database).Text(), RecordingDrivers());
    {
        TSQLConnection SQLConnection1("SQLConnection1");
        TSQLQuery SQLQuery1(SQLConnection1, "SQLQuery1");
        TriggerRemoval(SQLQuery1).RemoveListedTriggers();
    }
    return log.Records();
}

// The triggers of the report's entries with the given result, in order.
std::vector<std::string> WithResult(const json& report, const std::string& result)
{
    std::vector<std::string> triggers;
    for (const json& entry : report.at("entries")) {
        if (entry.at("result") == result)
            triggers.push_back(entry.at("trigger").get<std::string>());
    }
    return triggers;
}

std::vector<std::string> FirstListed(std::size_t count)
{
    std::vector<std::string> triggers;
    for (std::size_t i = 0; i < count; ++i)
        triggers.push_back(Name(kRemovalList[i].trigger));
    return triggers;
}

TriggerCatalog Surviving(const TriggerCatalog& catalog)
{
    TriggerCatalog surviving;
    for (const auto& [name, table] : TestDatabase::SurvivingTriggers())
        surviving[name] = catalog.at(name);
    return surviving;
}

// The definitions with every CR taken out of the sources.
TriggerCatalog LineFeedsOnly(const TriggerCatalog& catalog)
{
    TriggerCatalog definitions = Definitions(catalog);
    for (auto& [name, trigger] : definitions) {
        std::erase(*trigger.source, '\r');
        trigger.sourceFingerprint.clear();
    }
    return definitions;
}

// A copy of the template in which the hard cases replace listed triggers.
class HardCaseDatabase : public TestDatabase {
public:
    HardCaseDatabase() { ApplyHardCases(Path()); }
};

// The one row a PRODUCT insert leaves in PROD_CODE: trimmed while the listed
// trigger PRODWAITTRIGGER1 of the demo shop works, as typed when it is gone.
std::string InsertedProductCode(const TestDatabase& database)
{
    database.Execute("DELETE FROM PRODUCT WHERE ID = 9002");
    database.Execute("INSERT INTO PRODUCT (ID, PROD_CODE) VALUES (9002, '  A1  ')");
    return QueryValue(database.Path(), "SELECT '[' || PROD_CODE || ']' FROM PRODUCT WHERE ID = 9002").value_or("");
}

// The command lines that are refused before anything else happens.
struct UsageCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string complaint;
};

void PrintTo(const UsageCase& usage, std::ostream* out)
{
    *out << usage.name;
}

class CliUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliUsageTest, IsRefusedWithExitCode2AndTouchesNothing)
{
    TestDatabase database;
    CliShop shop(database.Path());

    const CliResult result = shop.Run(GetParam().arguments);

    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(GetParam().complaint), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Try 'emptytrigger-cli --help'."), std::string::npos) << result.err;
    EXPECT_TRUE(shop.Records().empty());
    EXPECT_TRUE(shop.Backups().empty());
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, CliUsageTest,
    ::testing::Values(UsageCase{"NoCommand", {}, "No command given"},
                      UsageCase{"UnknownCommand", {"drop"}, "Unknown command drop"},
                      UsageCase{"UnknownOption", {"plan", "--dry-run"}, "Unknown option --dry-run"},
                      UsageCase{"PasswordOption", {"plan", "--password", "x"}, "never taken from the command line"},
                      UsageCase{"PasswordOptionInline", {"run", "--password=x"}, "never taken from the command line"},
                      UsageCase{"BackupAndNoBackup", {"run", "--backup", "b.sql", "--no-backup"}, "exclude each other"},
                      UsageCase{"BackupWithoutFile", {"run", "--backup"}, "--backup needs a value"},
                      UsageCase{"EmptyBackupName", {"run", "--backup="}, "--backup needs a value"},
                      UsageCase{"RunOptionOnPlan", {"plan", "--no-backup"}, "belongs to run"},
                      UsageCase{"FlagWithValue", {"plan", "--json=yes"}, "--json takes no value"},
                      UsageCase{"RestoreWithoutFile", {"restore"}, "restore takes one backup file"},
                      UsageCase{"RestoreWithTwoFiles", {"restore", "a.sql", "b.sql"}, "restore takes one backup file"},
                      UsageCase{"PlanWithOperand", {"plan", "extra"}, "Unexpected argument extra"},
                      UsageCase{"DatabaseWithoutValue", {"plan", "--database"}, "--database needs a value"}),
    [](const auto& info) { return info.param.name; });

TEST(CliHelpTest, ListsCommandsOptionsEnvironmentAndExitCodes)
{
    TempDirectory folder;
    const CliResult result = RunCli({"--help"}, folder.Path());

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    for (const char* item :
         {"plan", "run", "restore FILE", "--backup FILE", "--no-backup", "--allow-unrecoverable", "--connections FILE",
          "--drivers FILE", "--connection NAME", "--database DB", "--json", "EMPTYTRIGGER_PASSWORD", "read-only",
          "0  done", "1  a failure", "2  the command line", "3  refused"})
        EXPECT_NE(result.out.find(item), std::string::npos) << item;
}

// A shop where some listed triggers are gone already and one listed name
// belongs to another table: plan must see exactly what run then drops.
TEST(CliPlanTest, ChangesNothingAndReportsExactlyWhatRunThenDrops)
{
    TestDatabase database;
    for (const char* gone : {"REC_MASTERTRIGGER2", "PRODUCTTRIGGER1", "VOID_MASTERTRIGGER1"})
        database.Execute(std::string("DROP TRIGGER ") + gone);
    database.Execute("DROP TRIGGER MEMBERTRIGGER1");
    database.Execute("CREATE TRIGGER MEMBERTRIGGER1 FOR CUSTOMER BEFORE INSERT AS BEGIN END");
    const TriggerCatalog before = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());

    const CliResult plan = shop.Run({"plan", "--json"});

    EXPECT_EQ(plan.exitCode, 0) << plan.err;
    EXPECT_EQ(plan.err, "");
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), before), "");
    // One read of every listed pair, however many there are.
    EXPECT_EQ(
        shop.Statements(),
        std::vector<std::string>{PresentTriggersQuery(
            TriggerTexts::Left, interbase::ServerCapabilitiesOf({interbase::Generation::Family::Firebird, 3, 0}))});
    const json report = ParsedReport(plan);
    EXPECT_EQ(report.at("command"), "plan");
    EXPECT_EQ(report.at("database"), database.Path());
    EXPECT_EQ(report.at("failure"), nullptr);
    ASSERT_EQ(report.at("entries").size(), kRemovalList.size());
    for (std::size_t i = 0; i < kRemovalList.size(); ++i) {
        const json& entry = report.at("entries")[i];
        const std::string trigger = Name(kRemovalList[i].trigger);
        const bool present = before.contains(trigger) && before.at(trigger).table == kRemovalList[i].table;
        EXPECT_EQ(entry.at("number"), i + 1);
        EXPECT_EQ(entry.at("table"), Name(kRemovalList[i].table));
        EXPECT_EQ(entry.at("trigger"), trigger);
        EXPECT_EQ(entry.at("found"), present) << trigger;
        EXPECT_EQ(entry.at("action"), present ? "drop" : "none") << trigger;
        EXPECT_EQ(entry.at("result"), present ? "would drop" : "absent") << trigger;
        // What the catalog says of the trigger, as an admin tool shows it.
        if (!present) {
            EXPECT_EQ(entry.at("active"), nullptr) << trigger;
            continue;
        }
        const CatalogTrigger& catalog = before.at(trigger);
        EXPECT_EQ(entry.at("active"), catalog.inactive != "1") << trigger;
        EXPECT_EQ(entry.at("fires"), *PhaseAndEvents(std::stoll(catalog.type))) << trigger;
        EXPECT_EQ(entry.at("position"), std::stoi(catalog.position)) << trigger;
    }
    EXPECT_EQ(
        report.at("totals"),
        json::parse(
            R"({"entries": 108, "present": 104, "absent": 4, "would_drop": 104, "failed": 0, "not_attempted": 0})"));

    const CliResult run = shop.Run({"run", "--no-backup", "--json"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithResult(ParsedReport(run), "dropped"), WithResult(report, "would drop"));
    const TriggerCatalog after = ReadTriggerCatalog(database.Path());
    for (const std::string& trigger : WithResult(report, "would drop"))
        EXPECT_FALSE(after.contains(trigger)) << trigger;
    EXPECT_EQ(after.at("MEMBERTRIGGER1"), before.at("MEMBERTRIGGER1"));
}

// A driver that cannot promise read-only must not get a plan at all; the
// window's statements never ask it for read-only, so a run still works.
TEST(CliPlanTest, DriverThatRefusesReadOnlyStopsThePlanBeforeItAttaches)
{
    TestDatabase database;
    CliShop shop(database.Path());
    shop.Files().WriteDrivers(DriverSection(NO_READ_ONLY_DRIVER_PATH, "librecordingclient.so"));

    const CliResult plan = shop.Run({"plan"});

    EXPECT_EQ(plan.exitCode, 1);
    EXPECT_EQ(plan.err, "SQL Error: Error mapping failed\nRun 'emptytrigger-cli check' to see why.\n");
    EXPECT_TRUE(shop.Records().empty());

    const CliResult run = shop.Run({"run", "--no-backup"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
}

// With a backup or without, every call that reaches the database client is
// the window's, in the window's order: the backup reads each trigger from
// the row that the window's own probe leaves open.
class CliStatementTest : public ::testing::TestWithParam<bool> {};

TEST_P(CliStatementTest, RunSendsExactlyWhatTheWindowSends)
{
    const bool withBackup = GetParam();
    TestDatabase windowDatabase;
    const std::vector<std::string> window = WindowRecords(windowDatabase.Path());
    TestDatabase database;
    CliShop shop(database.Path());

    const CliResult run = shop.Run(withBackup ? std::vector<std::string>{"run", "--backup", "backup.sql"}
                                              : std::vector<std::string>{"run", "--no-backup"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithoutDatabasePath(shop.Records()), WithoutDatabasePath(window));
    EXPECT_EQ(shop.Statements().size(), 216u);
    EXPECT_EQ(shop.Backups().size(), withBackup ? 1u : 0u);
    EXPECT_EQ(database.Triggers(), windowDatabase.Triggers());
}

INSTANTIATE_TEST_SUITE_P(Backup, CliStatementTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithBackup" : "WithoutBackup"; });

// The window's rule: the first failure ends the run, with the database's
// text; what was dropped stays dropped. The refused trigger was backed up
// before its drop was sent, and restore finds it still there.
TEST(CliRunTest, RefusedDropStopsTheRunWithTheWindowsText)
{
    TestDatabase database;
    DropRefusal refusal(database);
    refusal.Refuse("INVOICE_SUBTRIGGER2");  // entry 54
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());

    const CliResult run = shop.Run({"run", "--backup", "b.sql", "--json"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "unsuccessful metadata update\nDROP TRIGGER INVOICE_SUBTRIGGER2 failed\nexception 1\n"
                       "TEST_DROP_REFUSED\ndrop refused by the test\n");
    const json report = ParsedReport(run);
    EXPECT_EQ(report.at("failure"), run.err.substr(0, run.err.size() - 1));
    EXPECT_EQ(WithResult(report, "dropped"), FirstListed(53));
    EXPECT_EQ(WithResult(report, "failed"), std::vector<std::string>{"INVOICE_SUBTRIGGER2"});
    EXPECT_EQ(WithResult(report, "not attempted").size(), 54u);
    EXPECT_EQ(report.at("totals").at("not_attempted"), 54);
    EXPECT_EQ(shop.Statements().size(), 2u * 54);
    EXPECT_EQ(DroppedListed(ReadTriggerCatalog(database.Path())), FirstListed(53));

    const CliResult table = shop.Run({"run", "--backup", "c.sql"});
    EXPECT_EQ(table.exitCode, 1);
    EXPECT_TRUE(table.out.ends_with("  54  INVOICE_SUB         INVOICE_SUBTRIGGER2         present  failed\n"
                                    "108 entries, 1 present, 53 absent, 1 failed, 54 not attempted.\n"
                                    "Backup: " +
                                    (shop.Folder() / "c.sql").string() + "\n"))
        << table.out;

    const CliResult restore = shop.Run({"restore", "b.sql", "--json"});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(WithResult(ParsedReport(restore), "restored"), FirstListed(53));
    EXPECT_EQ(WithResult(ParsedReport(restore), "already present"), std::vector<std::string>{"INVOICE_SUBTRIGGER2"});
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
}

TEST(CliRoundTripTest, DemoShopComesBackAsItWasAndItsTriggersWorkAgain)
{
    TestDatabase database;
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());

    const CliResult run = shop.Run({"run"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(InsertedProductCode(database), "[  A1  ]");
    ASSERT_EQ(shop.Backups().size(), 1u);
    const std::filesystem::path backup = shop.Backups().front();
    EXPECT_TRUE(std::regex_match(backup.filename().string(), std::regex(R"(POSDATA-\d{8}T\d{6}Z\.sql)")))
        << backup.filename();
    // The full path, wherever the technician looks for it.
    EXPECT_NE(run.out.find("Backup: " + (shop.Folder() / backup.filename()).string() + "\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("108 entries, 108 present, 108 dropped."), std::string::npos) << run.out;
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), Surviving(original)), "");
    EXPECT_NE(ReadText(backup).find("-- Database: " + database.Path() + "\n"), std::string::npos);

    const CliResult restore = shop.Run({"restore", backup.filename().string()});

    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_NE(restore.out.find("108 entries, 108 absent, 108 restored."), std::string::npos) << restore.out;
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
    EXPECT_EQ(InsertedProductCode(database), "[A1]");
}

TEST(CliRoundTripTest, HardCasesComeBackByteForByteThroughRestoreAndThroughIsql)
{
    HardCaseDatabase database;
    HardCaseDatabase forIsql;
    HardCaseDatabase untouched;
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    const std::vector<std::string> working = HardCaseEffects(untouched.Path());
    // The fixture holds what it promises.
    EXPECT_EQ(original.at("PRODWAITTRIGGER1").type, "17");
    EXPECT_EQ(original.at("STOCK_ITEMTRIGGER1").type, "11");  // BEFORE UPDATE OR INSERT
    EXPECT_EQ(original.at("PRODWAITTRIGGER2").inactive, "1");
    EXPECT_EQ(original.at("PRODWAITTRIGGER2").position, "32767");
    EXPECT_GT(original.at("PRODWAITTRIGGER3").source->size(), 32u * 1024);
    EXPECT_GT(original.at("PRODUCTTRIGGER4").source->size(), 64u * 1024);
    EXPECT_NE(original.at("PRODUCTTRIGGER3").source->find("\r\n"), std::string::npos);
    EXPECT_NE(original.at("PRODWAITTRIGGER1").source->find("caf\xC3\xA9"), std::string::npos);
    EXPECT_NE(original.at("PRODWAITTRIGGER1").description->find('\n'), std::string::npos);
    CliShop shop(database.Path());

    const CliResult run = shop.Run({"run", "--backup", "hard.sql", "--json"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ParsedReport(run).at("backup"), (shop.Folder() / "hard.sql").string());
    EXPECT_NE(HardCaseEffects(database.Path()), working);

    const CliResult restore = shop.Run({"restore", "hard.sql", "--json"});

    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(WithResult(ParsedReport(restore), "restored").size(), 108u);
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
    EXPECT_EQ(HardCaseEffects(database.Path()), working);

    // isql runs the backup as it stands.
    CliShop isqlShop(forIsql.Path());
    ASSERT_EQ(isqlShop.Run({"run", "--backup", "hard.sql"}).exitCode, 0);
    const std::string isql = std::string(ISQL_PATH) + " -q -ch UTF8 -user SYSDBA -i " +
                             (isqlShop.Folder() / "hard.sql").string() + " " + forIsql.Path() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(isql.c_str()), 0);
    // isql reads its input by lines and loses the CR of CR LF line ends, so
    // a source keeps them only through restore.
    EXPECT_EQ(CatalogDifferences(LineFeedsOnly(ReadTriggerCatalog(forIsql.Path())), LineFeedsOnly(original)), "");
    EXPECT_EQ(HardCaseEffects(forIsql.Path()), working);
}

// The program killed after k drops, at whatever point of the next entry it
// had reached: its backup holds every trigger that is gone (and at most the
// one whose drop had not completed), restore brings back exactly those, and
// a further run ends where one uninterrupted run ends.
class CliKillTest : public ::testing::TestWithParam<std::size_t> {};

// Waits until the log shows k drops completed: the k-th DROP was prepared
// and a later statement followed, which the program sends only after that
// drop's commit has returned.
bool WaitForDrops(const CliShop& shop, CliProcess& program, std::size_t k)
{
    return shop.WaitForRecords(program, [k](const std::vector<std::string>& records) {
        std::size_t drops = 0;
        for (const std::string& statement : PreparedStatements(records)) {
            if (drops == k)
                return true;
            if (statement.starts_with("DROP TRIGGER "))
                ++drops;
        }
        return false;
    });
}

TEST_P(CliKillTest, BackupRestoresExactlyTheDroppedTriggersAndAFurtherRunConverges)
{
    const std::size_t k = GetParam();
    TestDatabase database;
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());
    {
        auto program = shop.Start({"run", "--backup", "killed.sql"}, false, shop.OwnLockFiles());
        ASSERT_TRUE(WaitForDrops(shop, *program, k));
        program->Kill();
        program->Wait();
    }

    const std::vector<std::string> dropped = DroppedListed(ReadTriggerCatalog(database.Path()));
    ASSERT_GE(dropped.size(), k);
    EXPECT_EQ(dropped, FirstListed(dropped.size()));
    const Backup backup = ReadBackup((shop.Folder() / "killed.sql").string());
    std::vector<std::string> kept;
    for (const BackupItem& item : backup.items)
        kept.push_back(item.trigger);
    // Written ahead: the backup holds every dropped trigger, and beyond them
    // at most the next one, written before a drop that never completed.
    ASSERT_GE(kept.size(), dropped.size());
    EXPECT_LE(kept.size(), dropped.size() + 1);
    EXPECT_EQ(kept, FirstListed(kept.size()));

    // A further run on a copy of the killed database.
    TempDirectory elsewhere;
    const std::string copy = (elsewhere.Path() / "POSDATA.FDB").string();
    std::filesystem::copy_file(database.Path(), copy);
    CliShop further(copy);
    const CliResult run = further.Run({"run", "--backup", "rest.sql", "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(copy), Surviving(original)), "");
    EXPECT_EQ(WithResult(ParsedReport(run), "dropped").size(), kRemovalList.size() - dropped.size());

    const CliResult restore = shop.Run({"restore", "killed.sql", "--json"});

    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    const json report = ParsedReport(restore);
    EXPECT_EQ(WithResult(report, "restored"), dropped);
    EXPECT_EQ(WithResult(report, "already present").size(), kept.size() - dropped.size());
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");

    // Both backups together bring the further run's database back as well.
    EXPECT_EQ(further.Run({"restore", "--allow-other-database", (shop.Folder() / "killed.sql").string()}).exitCode, 0);
    EXPECT_EQ(further.Run({"restore", "rest.sql"}).exitCode, 0);
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(copy), original), "");
}

INSTANTIATE_TEST_SUITE_P(AfterDrops, CliKillTest, ::testing::Values(1u, 40u, 100u),
                         [](const auto& info) { return "K" + std::to_string(info.param); });

// A trigger compiled without source: its definition cannot be rebuilt.
TEST(CliUnrecoverableTest, RunStopsBeforeDroppingItWithExitCode3)
{
    TestDatabase database;
    database.Execute("UPDATE RDB$TRIGGERS SET RDB$TRIGGER_SOURCE = NULL WHERE RDB$TRIGGER_NAME = 'PRODWAITTRIGGER2'");
    CliShop shop(database.Path());

    const CliResult run = shop.Run({"run", "--backup", "b.sql", "--json"});

    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, "Trigger PRODWAITTRIGGER2 on table PRODUCT has no stored source text, so it cannot be backed "
                       "up. Nothing more was dropped; run again with --allow-unrecoverable to drop it without a "
                       "backup.\n");
    const json report = ParsedReport(run);
    EXPECT_EQ(report.at("failure"), run.err.substr(0, run.err.size() - 1));
    EXPECT_EQ(WithResult(report, "dropped"), FirstListed(4));
    EXPECT_EQ(WithResult(report, "refused"), std::vector<std::string>{"PRODWAITTRIGGER2"});
    EXPECT_EQ(WithResult(report, "not attempted").size(), 103u);
    EXPECT_EQ(DroppedListed(ReadTriggerCatalog(database.Path())), FirstListed(4));
    EXPECT_EQ(ReadBackup((shop.Folder() / "b.sql").string()).items.size(), 4u);
}

TEST(CliUnrecoverableTest, AllowedItIsDroppedAndRestoreSaysItCannotComeBack)
{
    TestDatabase database;
    database.Execute("UPDATE RDB$TRIGGERS SET RDB$TRIGGER_SOURCE = NULL WHERE RDB$TRIGGER_NAME = 'PRODWAITTRIGGER2'");
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());

    const CliResult run = shop.Run({"run", "--backup", "b.sql", "--allow-unrecoverable"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), Surviving(original)), "");
    EXPECT_NE(
        ReadText(shop.Folder() / "b.sql").find("-- emptytrigger: unrecoverable 5 PRODUCT PRODWAITTRIGGER2 17571f70\n"),
        std::string::npos);

    const CliResult restore = shop.Run({"restore", "b.sql", "--json"});

    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(WithResult(ParsedReport(restore), "not restorable"), std::vector<std::string>{"PRODWAITTRIGGER2"});
    TriggerCatalog expected = original;
    expected.erase("PRODWAITTRIGGER2");
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), expected), "");
}

// A BLOB size in the connection definition cuts what the driver reads: a
// source that reaches it may be cut, and is not taken for a backup.
TEST(CliUnrecoverableTest, SourceReachingTheBlobSizeIsRefused)
{
    HardCaseDatabase database;
    CliShop shop(database.Path(), [](ConnectionSection& section) { section.Set("BlobSize", "32"); });

    const CliResult run = shop.Run({"run", "--backup", "b.sql"});

    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("The source text of trigger PRODWAITTRIGGER3 on table PRODUCT reaches the connection's "
                           "BlobSize (32 KB)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(DroppedListed(ReadTriggerCatalog(database.Path())), FirstListed(5));
}

// The run reads over the window's connection as it stands, in its character
// set; the texts go back in that same set, and come out as they were stored.
TEST(CliCharacterSetTest, TextsGoBackInTheCharacterSetTheyWereReadIn)
{
    TestDatabase database;
    ExecuteInUtf8(database.Path(), {"DROP TRIGGER REC_MASTERTRIGGER2",
                                    "CREATE TRIGGER REC_MASTERTRIGGER2 FOR REC_MASTER AFTER INSERT AS\n"
                                    "BEGIN\n  -- caf\xC3\xA9\nEND",
                                    "COMMENT ON TRIGGER REC_MASTERTRIGGER2 IS 'Gr\xC3\xB6\xC3\x9F\x65'"});
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path(), [](ConnectionSection& section) { section.Set("ServerCharSet", "WIN1252"); });

    const CliResult run = shop.Run({"run", "--backup", "b.sql"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string backup = ReadText(shop.Folder() / "b.sql");
    EXPECT_NE(backup.find("-- emptytrigger: character set WIN1252\n"), std::string::npos);
    EXPECT_NE(backup.find("-- caf\xE9\nEND"), std::string::npos);
    EXPECT_NE(backup.find("IS 'Gr\xF6\xDF\x65'"), std::string::npos);

    const CliResult restore = shop.Run({"restore", "b.sql"});

    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
}

// A source text that the connection's character set cannot hold cannot be
// read for the backup: the run stops before that trigger's drop.
TEST(CliCharacterSetTest, ATextTheCharacterSetCannotHoldStopsTheRunBeforeItsDrop)
{
    HardCaseDatabase database;  // entry 4 has CJK text in a comment
    CliShop shop(database.Path(), [](ConnectionSection& section) { section.Set("ServerCharSet", "WIN1252"); });

    const CliResult run = shop.Run({"run", "--backup", "b.sql"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Cannot transliterate character between character sets"), std::string::npos) << run.err;
    EXPECT_EQ(DroppedListed(ReadTriggerCatalog(database.Path())), FirstListed(3));
    EXPECT_EQ(ReadBackup((shop.Folder() / "b.sql").string()).items.size(), 3u);
}

TEST(CliBackupFileTest, AnExistingFileIsNeverOverwrittenAndNothingIsDropped)
{
    TestDatabase database;
    CliShop shop(database.Path());
    WriteFile(shop.Folder() / "taken.sql", "a technician's own notes\n");

    const CliResult run = shop.Run({"run", "--backup", "taken.sql"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "The backup file 'taken.sql' already exists; it is never overwritten\n");
    EXPECT_EQ(ReadText(shop.Folder() / "taken.sql"), "a technician's own notes\n");
    EXPECT_TRUE(shop.Statements().empty());
    EXPECT_TRUE(DroppedListed(ReadTriggerCatalog(database.Path())).empty());
}

// Makes the database refuse CREATE TRIGGER for one name, for every user, in
// a connection that attaches after this (a DDL trigger is loaded at attach).
void RefuseCreation(const TestDatabase& database, const std::string& trigger)
{
    database.Execute("CREATE EXCEPTION TEST_CREATE_REFUSED 'create refused by the test'");
    database.Execute("CREATE TRIGGER TEST_REFUSE_CREATE BEFORE CREATE TRIGGER AS BEGIN"
                     " IF (RDB$GET_CONTEXT('DDL_TRIGGER', 'OBJECT_NAME') = '" +
                     trigger + "') THEN EXCEPTION TEST_CREATE_REFUSED; END");
}

TEST(CliRestoreTest, FailureStopsWithTheDatabasesTextAndASecondRestoreFinishes)
{
    TestDatabase database;
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());
    ASSERT_EQ(shop.Run({"run", "--backup", "b.sql"}).exitCode, 0);
    RefuseCreation(database, "SAL_SUBTRIGGER4");  // entry 23

    const CliResult first = shop.Run({"restore", "b.sql", "--json"});

    EXPECT_EQ(first.exitCode, 1);
    EXPECT_NE(first.err.find("TEST_CREATE_REFUSED\ncreate refused by the test"), std::string::npos) << first.err;
    const json report = ParsedReport(first);
    EXPECT_EQ(report.at("failure"), first.err.substr(0, first.err.size() - 1));
    EXPECT_EQ(WithResult(report, "restored"), FirstListed(22));
    EXPECT_EQ(WithResult(report, "failed"), std::vector<std::string>{"SAL_SUBTRIGGER4"});
    EXPECT_EQ(WithResult(report, "not attempted").size(), 85u);
    EXPECT_EQ(DroppedListed(ReadTriggerCatalog(database.Path())).size(), 86u);

    database.Execute("DROP TRIGGER TEST_REFUSE_CREATE");
    const CliResult second = shop.Run({"restore", "b.sql", "--json"});

    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(WithResult(ParsedReport(second), "already present"), FirstListed(22));
    EXPECT_EQ(WithResult(ParsedReport(second), "restored").size(), 86u);
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
}

// A backup that cannot be read, is not one, or is damaged inside is refused
// before the database is touched.
struct BadBackup {
    std::string name;
    std::function<std::string(const std::filesystem::path& folder)> make;  // the argument to restore
    std::string text;
};

void PrintTo(const BadBackup& backup, std::ostream* out)
{
    *out << backup.name;
}

class CliBadBackupTest : public ::testing::TestWithParam<BadBackup> {};

TEST_P(CliBadBackupTest, IsRefusedWithExitCode1)
{
    TestDatabase database;
    CliShop shop(database.Path());
    ASSERT_EQ(shop.Run({"run", "--backup", "good.sql"}).exitCode, 0);
    const std::string argument = GetParam().make(shop.Folder());

    const CliResult restore = shop.Run({"restore", argument});

    EXPECT_EQ(restore.exitCode, 1);
    EXPECT_EQ(restore.err, std::regex_replace(GetParam().text, std::regex("%s"), argument) + "\n");
    EXPECT_TRUE(shop.Records().empty());
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
}

INSTANTIATE_TEST_SUITE_P(
    Files, CliBadBackupTest,
    ::testing::Values(
        BadBackup{"Missing", [](const auto&) { return "missing.sql"; },
                  "Cannot read the backup file '%s': No such file or directory"},
        BadBackup{"Folder",
                  [](const auto& folder) {
                      std::filesystem::create_directory(folder / "folder.sql");
                      return "folder.sql";
                  },
                  "Cannot read the backup file '%s': Is a directory"},
        BadBackup{"NotABackup",
                  [](const auto& folder) { return WriteFile(folder, "notes.sql", "SELECT 1 FROM RDB$DATABASE;\n"); },
                  "'%s' is not a backup written by emptytrigger-cli"},
        BadBackup{"DamagedInside",
                  [](const auto& folder) {
                      std::string text = ReadText(folder / "good.sql");
                      text[text.find("INSTORAGE_SUBWTSTORY2 FOR")] = 'X';  // entry 3 of 108
                      return WriteFile(folder, "damaged.sql", text);
                  },
                  "Entry 3 of the backup file '%s' is damaged at line 32 (its checksum does not match). Nothing was "
                  "restored."}),
    [](const auto& info) { return info.param.name; });

TEST(CliRestoreTest, LastEntryCutShortIsLeftOutAndTheRestComesBack)
{
    TestDatabase database;
    CliShop shop(database.Path());
    ASSERT_EQ(shop.Run({"run", "--backup", "b.sql"}).exitCode, 0);
    const std::string text = ReadText(shop.Folder() / "b.sql");
    // Cut inside the last entry, as a crash while writing it would.
    WriteFile(shop.Folder() / "cut.sql", text.substr(0, text.size() - 30));

    const CliResult restore = shop.Run({"restore", "cut.sql", "--json"});

    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    const json report = ParsedReport(restore);
    EXPECT_EQ(report.at("incomplete_entry_ignored"), true);
    EXPECT_EQ(WithResult(report, "restored"), FirstListed(107));
    EXPECT_EQ(DroppedListed(ReadTriggerCatalog(database.Path())), std::vector<std::string>{"VOID_MASTERTRIGGER1"});
}

// A backup that holds no entry, a run's on a shop with nothing to drop or a
// run's that ended within its first entry, says so and restores nothing.
TEST(CliRestoreTest, ABackupWithoutEntriesSaysSo)
{
    TestDatabase database;
    CliShop shop(database.Path());
    ASSERT_EQ(shop.Run({"run", "--backup", "b.sql"}).exitCode, 0);
    const std::string text = ReadText(shop.Folder() / "b.sql");
    const std::size_t first = text.find("-- emptytrigger: begin 1 ");
    const std::size_t second = text.find("-- emptytrigger: begin 2 ");
    ASSERT_NE(second, std::string::npos);
    // The header alone, as a run leaves it until its first entry, and a
    // file cut inside its first entry.
    WriteFile(shop.Folder() / "empty.sql", text.substr(0, first));
    WriteFile(shop.Folder() / "cut.sql", text.substr(0, second - 30));
    const TriggerCatalog before = ReadTriggerCatalog(database.Path());

    const CliResult empty = shop.Run({"restore", "empty.sql"});
    const CliResult cut = shop.Run({"restore", "cut.sql"});

    EXPECT_EQ(empty.exitCode, 0) << empty.err;
    EXPECT_EQ(empty.out, "The backup holds no entry: there is nothing to restore.\nFrom the backup: " +
                             (shop.Folder() / "empty.sql").string() + "\n");
    EXPECT_EQ(cut.exitCode, 0) << cut.err;
    EXPECT_EQ(cut.out,
              "The backup holds no entry: there is nothing to restore.\nFrom the backup: " +
                  (shop.Folder() / "cut.sql").string() +
                  "\nThe backup's last entry was cut short before its trigger was dropped; it was left out.\n");
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), before), "");
}

// A run that drops nothing, with or without --atomic, keeps no backup file
// (a header alone), and says that nothing needed one.
TEST(CliBackupFileTest, ARunThatDropsNothingLeavesNoFile)
{
    TestDatabase database;
    CliShop shop(database.Path());
    ASSERT_EQ(shop.Run({"run", "--no-backup"}).exitCode, 0);

    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"run"}, {"run", "--atomic"}}) {
        std::vector<std::string> asJson = arguments;
        asJson.push_back("--json");
        const CliResult run = shop.Run(asJson);
        const CliResult table = shop.Run(arguments);

        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ParsedReport(run).at("backup"), nullptr);
        EXPECT_EQ(ParsedReport(run).at("notes"),
                  json::array({"Nothing needed a backup: no listed trigger was dropped, so no backup file was kept."}));
        EXPECT_TRUE(table.out.ends_with("108 entries, 108 absent.\nNothing needed a backup: no listed trigger was "
                                        "dropped, so no backup file was kept.\n"))
            << table.out;
        EXPECT_TRUE(shop.Backups().empty());
    }
}

// Where the connection comes from: the window's files through the registry
// by default; each option replaces one piece of it.
TEST(CliConnectionTest, OptionsReplaceTheDefinitionFilesTheDefinitionAndTheDatabase)
{
    TestDatabase database;
    CliShop shop("/nonexistent/POSDATA.FDB");
    TempDirectory elsewhere;
    const std::string connections =
        WriteFile(elsewhere.Path(), "shops.ini", ConnectionSection("/nonexistent/OTHER.FDB").Text("Shop2"));
    const std::string drivers = WriteFile(elsewhere.Path(), "drivers.ini", RecordingDrivers());
    shop.Files().WriteDrivers("[Interbase]\nLibraryName=libno-such-driver.so\n");

    // The window's sources: the registry's files, whose driver is missing.
    const CliResult byDefault = shop.Run({"plan"});
    EXPECT_EQ(byDefault.exitCode, 1);
    // What failed, and where to find out why.
    EXPECT_EQ(byDefault.err,
              "SQLConnection1: DLL/Shared Library Name not Set\nRun 'emptytrigger-cli check' to see why.\n");

    const CliResult chosen = shop.Run({"plan", "--json", "--connections", connections, "--drivers=" + drivers,
                                       "--connection", "Shop2", "--database", database.Path()});

    EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_EQ(ParsedReport(chosen).at("database"), database.Path());
    EXPECT_EQ(WithResult(ParsedReport(chosen), "would drop").size(), 108u);
    EXPECT_EQ(shop.Records().front(), "ATTACH " + database.Path());

    const CliResult missing = shop.Run({"plan", "--connections", (elsewhere.Path() / "none.ini").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "Driver/Connection Registry File '" + (elsewhere.Path() / "none.ini").string() +
                               "' not found\nRun 'emptytrigger-cli check' to see why.\n");
}

TEST(CliOutputTest, TerminalShowsProgressAndPipedOutputIsOnlyTheResults)
{
    TestDatabase onTerminalDatabase;
    TestDatabase pipedDatabase;
    CliShop onTerminalShop(onTerminalDatabase.Path());
    CliShop pipedShop(pipedDatabase.Path());

    auto onTerminal = onTerminalShop.Start({"run", "--no-backup"}, /*terminal=*/true);
    const CliResult terminal = onTerminal->Wait();
    const CliResult piped = pipedShop.Run({"run", "--no-backup"});

    EXPECT_EQ(terminal.exitCode, 0);
    EXPECT_NE(terminal.out.find("\r[1/108] REC_MASTER.REC_MASTERTRIGGER2 dropped"), std::string::npos);
    EXPECT_NE(terminal.out.find("[108/108] VOID_MASTER.VOID_MASTERTRIGGER1 dropped"), std::string::npos);
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out.find('\r'), std::string::npos);
    EXPECT_EQ(piped.out.find("[1/108]"), std::string::npos);
    EXPECT_TRUE(piped.out.starts_with("  No  Table               Trigger                     Found    Result\n"
                                      "   1  REC_MASTER          REC_MASTERTRIGGER2          present  dropped\n"))
        << piped.out;
    EXPECT_TRUE(piped.out.ends_with("108 entries, 108 present, 108 dropped.\n")) << piped.out;
    // The terminal got the same table after its progress line was erased.
    EXPECT_NE(terminal.out.find("\r\x1b[K  No  Table"), std::string::npos);
}

// run --atomic has no entry to show while it works: a terminal sees what
// it is at instead, one step after another, and then the table.
TEST(CliOutputTest, AnAtomicRunShowsEachOfItsStepsOnATerminal)
{
    TestDatabase database;
    CliShop shop(database.Path());

    auto onTerminal = shop.Start({"run", "--atomic", "--backup", "b.sql"}, /*terminal=*/true);
    const CliResult terminal = onTerminal->Wait();

    EXPECT_EQ(terminal.exitCode, 0) << terminal.out;
    std::size_t at = 0;
    for (const char* step :
         {"\rreading the listed triggers ...", "\rbacking up 108 triggers ...", "\rdropping 108 triggers ...",
          "\rcommitting ...", "\rchecking that they are gone ...", "\r\x1b[K  No  Table"}) {
        at = terminal.out.find(step, at);
        EXPECT_NE(at, std::string::npos) << step << "\n" << terminal.out;
    }
}

// plan shows, beside each present trigger, whether it is active, what it
// fires on and its position.
TEST(CliOutputTest, PlanShowsWhatTheCatalogSaysOfEachPresentTrigger)
{
    TestDatabase database;
    database.Execute("ALTER TRIGGER PRODWAITTRIGGER1 INACTIVE POSITION 7");
    database.Execute("DROP TRIGGER INSTORAGE_SUBWTSTORY1");
    CliShop shop(database.Path());

    const CliResult plan = shop.Run({"plan"});

    EXPECT_EQ(plan.exitCode, 0) << plan.err;
    EXPECT_TRUE(plan.out.starts_with(
        "  No  Table               Trigger                     Found    Result      State     Fires          Position\n"
        "   1  REC_MASTER          REC_MASTERTRIGGER2          present  would drop  active    AFTER INSERT          0\n"
        "   2  INSTORAGE_SUB       INSTORAGE_SUBWTSTORY1       absent   absent\n"))
        << plan.out;
    EXPECT_NE(plan.out.find("   4  PRODUCT             PRODWAITTRIGGER1            present  would drop  inactive  "
                            "BEFORE INSERT         7\n"),
              std::string::npos)
        << plan.out;
    EXPECT_TRUE(plan.out.ends_with("108 entries, 107 present, 1 absent, 107 would drop.\n")) << plan.out;
}

// A login through the loopback server: the password comes from the
// connection definition, or from EMPTYTRIGGER_PASSWORD, which wins, and it
// shows nowhere.
TEST(CliServerTest, PasswordComesFromTheDefinitionOrTheEnvironmentAndShowsNowhere)
{
    const auto settings = ServerSettings::Load();
    ASSERT_TRUE(settings) << "the loopback server did not start";
    ServerDatabase database(*settings);
    CliShop shop(database.DatabaseString(), [&](ConnectionSection& section) {
        section.Set("User_Name", settings->owner).Set("Password", "wrong-password");
    });
    const std::string password = settings->ownerPassword;

    const CliResult refused = shop.Run({"plan"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Your user name and password are not defined"), std::string::npos) << refused.err;

    const CliResult run = shop.Run({"run", "--backup", "b.sql", "--json"}, {{"EMPTYTRIGGER_PASSWORD", password}});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
    const std::string backup = ReadText(shop.Folder() / "b.sql");
    for (const std::string& text : {run.out, run.err, backup, ReadText(shop.Files().ConnectionsPath())})
        EXPECT_EQ(text.find(password), std::string::npos);

    const CliResult restore = shop.Run({"restore", "b.sql"}, {{"EMPTYTRIGGER_PASSWORD", password}});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(database.Triggers().size(), 111u);
}

}  // namespace
