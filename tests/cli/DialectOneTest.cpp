// The command line on a database in SQL dialect 1, as older point-of-sale
// installations keep it, with the definition's SQLDialect 1 and with the
// usual 3. The drops, the backup and the restore must leave the database as
// dialect 1 means it: a restored trigger computes as before.
#include "removal/RemovalList.h"
#include "tests/cli/CliShop.h"
#include "tests/cli/IsqlScript.h"
#include "tests/cli/TriggerCatalog.h"
#include "tests/fixtures/FirebirdAttachment.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using json = nlohmann::json;

// A listed trigger whose source means something else in dialect 3: there
// 1/2 is 0 and "dialect one" names a column, which does not exist.
constexpr const char* kDialectOneTrigger = "DROP TRIGGER REC_MASTERTRIGGER3;\n"
                                           "COMMIT;\n"
                                           "SET TERM ^ ;\n"
                                           "CREATE TRIGGER REC_MASTERTRIGGER3 FOR REC_MASTER BEFORE INSERT AS\n"
                                           "BEGIN\n"
                                           "  NEW.AMOUNT = 1/2;\n"
                                           "  NEW.REC_NO = \"dialect one\";\n"
                                           "END^\n"
                                           "SET TERM ; ^\n"
                                           "COMMIT;\n";
constexpr const char* kDialectOneEffect = "50/dialect one";

// What the triggers on REC_MASTER make of a new row: its amount in
// hundredths and its number.
std::string RecMasterInsert(const std::string& database, int id)
{
    FirebirdAttachment attachment(database, "SYSDBA");
    attachment.Execute("INSERT INTO REC_MASTER (ID) VALUES (" + std::to_string(id) + ")");
    return attachment.Value("SELECT CAST(CAST(AMOUNT * 100 AS INTEGER) AS VARCHAR(12)) || '/' || REC_NO"
                            " FROM REC_MASTER WHERE ID = " +
                            std::to_string(id));
}

std::vector<std::string> Results(const json& report)
{
    std::vector<std::string> results;
    for (const json& entry : report.at("entries"))
        results.push_back(entry.at("result"));
    return results;
}

struct DialectCase {
    const char* name;
    const char* sqlDialect;  // the definition's
    bool atomic;
};

void PrintTo(const DialectCase& dialectCase, std::ostream* out)
{
    *out << dialectCase.name;
}

class DialectOneTest : public ::testing::TestWithParam<DialectCase> {};

// Either dialect in the definition drops exactly the listed triggers, one by
// one or all at once, and the backup brings them back as dialect 1 reads
// them.
TEST_P(DialectOneTest, RunDropsExactlyTheListedAndRestoreBringsThemBackAsTheyWere)
{
    TestDatabase database(PosTemplate::Dialect1);
    RunIsqlScript(database.Path(), kDialectOneTrigger);
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    ASSERT_EQ(RecMasterInsert(database.Path(), 1), kDialectOneEffect);
    CliShop shop(database.Path(),
                 [&](ConnectionSection& section) { section.Set("SQLDialect", GetParam().sqlDialect); });
    std::vector<std::string> arguments = {"run", "--backup", "b.sql", "--json"};
    if (GetParam().atomic)
        arguments.push_back("--atomic");

    const CliResult run = shop.Run(arguments);

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Results(ParsedReport(run)), std::vector<std::string>(kRemovalList.size(), "dropped"));
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), WithoutListed(original)), "");

    const CliResult restore = shop.Run({"restore", "b.sql", "--json"});

    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(Results(ParsedReport(restore)), std::vector<std::string>(kRemovalList.size(), "restored"));
    EXPECT_EQ(CatalogDifferences(Definitions(ReadTriggerCatalog(database.Path())), Definitions(original)), "");
    EXPECT_EQ(RecMasterInsert(database.Path(), 2), kDialectOneEffect);
}

INSTANTIATE_TEST_SUITE_P(Definition, DialectOneTest,
                         ::testing::Values(DialectCase{"Dialect1", "1", false},
                                           DialectCase{"Dialect1Atomic", "1", true},
                                           DialectCase{"Dialect3", "3", false},
                                           DialectCase{"Dialect3Atomic", "3", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A dialect-1 backup does not go into a dialect-3 database unless the
// technician says so, and there the trigger that dialect 1 alone reads
// cannot be created: --keep-going restores every other one, names the one
// that failed with the server's text, and ends with exit code 1.
TEST(DialectOneRestoreTest, ABackupIsRefusedInAnotherDialectAndKeepGoingRestoresTheRest)
{
    TestDatabase dialectOne(PosTemplate::Dialect1);
    RunIsqlScript(dialectOne.Path(), kDialectOneTrigger);
    CliShop one(dialectOne.Path());
    ASSERT_EQ(one.Run({"run", "--backup", "b.sql"}).exitCode, 0);
    const std::string backup = (one.Folder() / "b.sql").string();
    TestDatabase dialectThree;
    CliShop three(dialectThree.Path());
    ASSERT_EQ(three.Run({"run", "--no-backup"}).exitCode, 0);
    const std::vector<std::string> all = DroppedListed(ReadTriggerCatalog(dialectThree.Path()));
    ASSERT_EQ(all.size(), kRemovalList.size());

    const CliResult refused = three.Run({"restore", "--allow-other-database", backup});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_EQ(refused.err, "The backup file '" + backup +
                               "' was taken from a database of SQL dialect 1, and this one is of dialect 3, where its "
                               "triggers' arithmetic and double-quoted texts mean other things. Nothing was "
                               "restored; run again with --allow-other-dialect to restore it all the same.\n");
    EXPECT_EQ(DroppedListed(ReadTriggerCatalog(dialectThree.Path())), all);

    // Without --keep-going the first trigger that fails ends the restore.
    const CliResult stopped =
        three.Run({"restore", "--allow-other-database", "--allow-other-dialect", backup, "--json"});
    EXPECT_EQ(stopped.exitCode, 1);
    const json stoppedReport = ParsedReport(stopped);
    EXPECT_EQ(stoppedReport.at("totals").at("failed"), 1);
    EXPECT_GT(stoppedReport.at("totals").at("not_attempted"), 0);

    const CliResult kept =
        three.Run({"restore", "--allow-other-database", "--allow-other-dialect", "--keep-going", backup, "--json"});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_EQ(kept.err, "1 trigger of the backup could not be restored; the others were. The notes say why.\n");
    const json report = ParsedReport(kept);
    EXPECT_EQ(report.at("totals").at("failed"), 1);
    EXPECT_EQ(report.at("totals").value("not_attempted", 0), 0);
    ASSERT_EQ(report.at("notes").size(), 1u);
    const std::string note = report.at("notes").at(0);
    EXPECT_TRUE(note.starts_with("Trigger REC_MASTERTRIGGER3 on table REC_MASTER was not restored: ")) << note;
    EXPECT_NE(note.find("Column unknown\ndialect one"), std::string::npos) << note;
    EXPECT_EQ(DroppedListed(ReadTriggerCatalog(dialectThree.Path())), std::vector<std::string>{"REC_MASTERTRIGGER3"});
}

// check tells the technician that the definition's dialect is not the
// database's, and that a run can go ahead all the same.
TEST(DialectOneCheckTest, WarnsOfTheDefinitionsOtherDialect)
{
    TestDatabase database(PosTemplate::Dialect1);
    CliShop shop(database.Path());

    const CliResult check = shop.Run({"check"});

    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_NE(check.out.find("warn  database     Firebird 3.0 server"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find(", dialect 1 (the definition's: 3),"), std::string::npos) << check.out;
}

}  // namespace
