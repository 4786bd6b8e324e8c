// The command line on databases whose texts are in a Windows code page: a
// database of the default character set NONE, WIN1252 or WIN1251, in which
// the point-of-sale system wrote its triggers through an attachment in its
// code page, with letters beyond ASCII in their sources, descriptions and
// names, in a folder whose name has such letters too. Whatever the
// process's locale and whether or not the definition names a character set,
// plan and the JSON report name everything as it is, the run drops exactly
// the listed triggers, and restore gives back their sources and
// descriptions byte for byte.
#include "tests/cli/CliShop.h"
#include "tests/cli/IsqlScript.h"
#include "tests/cli/TriggerCatalog.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/FirebirdAttachment.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using json = nlohmann::json;

struct CharacterSetCase {
    const char* name;
    PosTemplate database;
    const char* codePage;  // the point-of-sale system's attachment's character set
    // A text beyond ASCII, as the code page writes it and as UTF-8 has it.
    std::string text;
    std::string textInUtf8;
    // The name of a trigger that is not on the list, likewise.
    std::string decoy;
    std::string decoyInUtf8;
};

void PrintTo(const CharacterSetCase& characterSet, std::ostream* out)
{
    *out << characterSet.name;
}

// "Größe café €" and the trigger "DÉCOR_GARDE" in Windows-1252; "Склад № 5"
// and the trigger "ПРОВЕРКА" in Windows-1251.
const std::string kLatinText = "Gr\xF6\xDF"
                               "e caf\xE9 \x80";
const std::string kLatinTextInUtf8 = "Gr\xC3\xB6\xC3\x9F"
                                     "e caf\xC3\xA9 \xE2\x82\xAC";
const std::string kLatinDecoy = "D\xC9"
                                "COR_GARDE";
const std::string kLatinDecoyInUtf8 = "D\xC3\x89"
                                      "COR_GARDE";
const std::string kCyrillicText = "\xD1\xEA\xEB\xE0\xE4 \xB9 5";
const std::string kCyrillicTextInUtf8 = "\xD0\xA1\xD0\xBA\xD0\xBB\xD0\xB0\xD0\xB4 \xE2\x84\x96 5";
const std::string kCyrillicDecoy = "\xCF\xD0\xCE\xC2\xC5\xD0\xCA\xC0";
const std::string kCyrillicDecoyInUtf8 = "\xD0\x9F\xD0\xA0\xD0\x9E\xD0\x92\xD0\x95\xD0\xA0\xD0\x9A\xD0\x90";

// In the code page's bytes: a listed trigger and one that is not on the
// list, on the same table, each with the text in a comment of its source
// and as its description; the listed one also writes the text into the
// table as a string.
std::string PointOfSaleTriggers(const CharacterSetCase& set)
{
    return "DROP TRIGGER REC_MASTERTRIGGER3;\n"
           "COMMIT;\n"
           "SET TERM ^ ;\n"
           "CREATE TRIGGER REC_MASTERTRIGGER3 FOR REC_MASTER BEFORE INSERT AS\n"
           "BEGIN\n"
           "  /* " +
           set.text +
           " */\n"
           "  NEW.REC_NO = '" +
           set.text +
           "';\n"
           "END^\n"
           "CREATE TRIGGER \"" +
           set.decoy +
           "\" FOR REC_MASTER AFTER INSERT AS\n"
           "BEGIN\n"
           "  /* " +
           set.text +
           " */\n"
           "END^\n"
           "SET TERM ; ^\n"
           "COMMIT;\n"
           "COMMENT ON TRIGGER REC_MASTERTRIGGER3 IS '" +
           set.text +
           "';\n"
           "COMMENT ON TRIGGER \"" +
           set.decoy + "\" IS '" + set.text +
           "';\n"
           "COMMIT;\n";
}

class DatabaseCharacterSetTest : public ::testing::TestWithParam<CharacterSetCase> {};

TEST_P(DatabaseCharacterSetTest, NamesShowAndTextsComeBackWhateverTheLocaleAndServerCharSet)
{
    const CharacterSetCase& set = GetParam();
    TestDatabase prepared(set.database);
    RunIsqlScript(prepared.Path(), PointOfSaleTriggers(set), set.codePage);
    // The shop's folder is named in UTF-8, as this system names files.
    const TempDirectory shopFolder;
    const std::filesystem::path folder = shopFolder.Path() / set.textInUtf8;
    std::filesystem::create_directory(folder);
    const std::string database = (folder / "POSDATA.FDB").string();
    std::filesystem::copy_file(prepared.Path(), database);

    const TriggerCatalog original = ReadTriggerCatalog(database);
    // The fixture holds what it promises: the texts stored as the letters
    // they are.
    ASSERT_TRUE(original.contains(set.decoyInUtf8));
    ASSERT_NE(original.at("REC_MASTERTRIGGER3").source->find("/* " + set.textInUtf8 + " */"), std::string::npos);
    EXPECT_EQ(original.at("REC_MASTERTRIGGER3").description, set.textInUtf8);
    EXPECT_EQ(original.at(set.decoyInUtf8).description, set.textInUtf8);
    const std::string written = RecordNumberWritten(database, "SYSDBA", "", 1);

    // Each character set of the definition under each locale, and each in
    // a run that drops one by one and in one that reads all the texts at
    // once (--atomic).
    struct Round {
        std::string serverCharSet;
        std::string locale;
        bool atomic;
    };
    std::optional<std::string> firstPlan;
    int id = 1;
    for (const Round& round : {Round{"", "C", false}, Round{"", "C.UTF-8", true}, Round{set.codePage, "C", true},
                               Round{set.codePage, "C.UTF-8", false}}) {
        SCOPED_TRACE("ServerCharSet=" + round.serverCharSet + " under LC_ALL=" + round.locale +
                     (round.atomic ? ", --atomic" : ""));
        CliShop shop(database, [&](ConnectionSection& section) { section.Set("ServerCharSet", round.serverCharSet); });
        const EnvironmentChanges locale = {{"LC_ALL", round.locale}};

        const CliResult plan = shop.Run({"plan", "--json"}, locale);
        ASSERT_EQ(plan.exitCode, 0) << plan.err;
        const json planned = ParsedReport(plan);
        EXPECT_EQ(planned.at("database"), database);
        EXPECT_EQ(ReportEntries(planned), ListedWithResult("would drop"));
        // The table a technician reads is the same in every round.
        const CliResult table = shop.Run({"plan"}, locale);
        if (!firstPlan)
            firstPlan = table.out;
        EXPECT_EQ(table.out, *firstPlan);

        std::vector<std::string> arguments = {"run", "--backup", "b.sql", "--json"};
        if (round.atomic)
            arguments.push_back("--atomic");
        const CliResult run = shop.Run(arguments, locale);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReportEntries(ParsedReport(run)), ListedWithResult("dropped"));
        EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database), WithoutListed(original)), "");
        // The backup holds the texts in the set it names.
        const bool inCodePage = !round.serverCharSet.empty();
        const std::string backup = ReadText(shop.Folder() / "b.sql");
        EXPECT_NE(backup.find("-- Database: " + database + "\n"), std::string::npos);
        EXPECT_NE(backup.find(std::string("-- emptytrigger: character set ") + (inCodePage ? set.codePage : "UTF8")),
                  std::string::npos);
        EXPECT_NE(backup.find("/* " + (inCodePage ? set.text : set.textInUtf8) + " */"), std::string::npos);

        const CliResult restore = shop.Run({"restore", "b.sql", "--json"}, locale);
        EXPECT_EQ(restore.exitCode, 0) << restore.err;
        EXPECT_EQ(ReportEntries(ParsedReport(restore)), ListedWithResult("restored"));
        EXPECT_EQ(CatalogDifferences(Definitions(ReadTriggerCatalog(database)), Definitions(original)), "");
        // The restored trigger's string is in the restoring attachment's
        // character set, and a column of a code page gets the same letters
        // from it as before. A column of the set NONE stores whatever bytes
        // come: the same ones only when the definition names the code page
        // the point-of-sale system wrote the trigger in; without it they
        // come in UTF-8.
        if (set.database != PosTemplate::Demo || inCodePage) {
            EXPECT_EQ(RecordNumberWritten(database, "SYSDBA", "", ++id), written);
        }
    }
}

// The entries of a backup: everything after its header, which names the
// time and the file.
std::string BackupEntries(const std::filesystem::path& backup)
{
    const std::string text = ReadText(backup);
    return text.substr(std::min(text.size(), text.find("-- emptytrigger: begin ")));
}

// run --atomic reads every text with one statement, casting the short ones
// to strings, where run reads each as a BLOB: the two backups hold the same
// bytes, whatever the database's character set and the connection's.
TEST_P(DatabaseCharacterSetTest, TheAtomicBackupHoldsTheBytesOfTheOneByOneBackup)
{
    const CharacterSetCase& set = GetParam();
    for (const std::string& serverCharSet : {std::string(), std::string(set.codePage), std::string("UTF8")}) {
        SCOPED_TRACE("ServerCharSet=" + serverCharSet);
        TestDatabase oneByOne(set.database);
        TestDatabase atomic(set.database);
        RunIsqlScript(oneByOne.Path(), PointOfSaleTriggers(set), set.codePage);
        RunIsqlScript(atomic.Path(), PointOfSaleTriggers(set), set.codePage);
        const auto characterSet = [&](ConnectionSection& section) { section.Set("ServerCharSet", serverCharSet); };
        CliShop first(oneByOne.Path(), characterSet);
        CliShop second(atomic.Path(), characterSet);

        ASSERT_EQ(first.Run({"run", "--backup", "b.sql"}).exitCode, 0);
        ASSERT_EQ(second.Run({"run", "--atomic", "--backup", "b.sql"}).exitCode, 0);

        const std::string entries = BackupEntries(first.Folder() / "b.sql");
        EXPECT_NE(entries.find(serverCharSet.empty() || serverCharSet == "UTF8" ? set.textInUtf8 : set.text),
                  std::string::npos);
        EXPECT_TRUE(entries == BackupEntries(second.Folder() / "b.sql"));
    }
}

INSTANTIATE_TEST_SUITE_P(DefaultCharacterSet, DatabaseCharacterSetTest,
                         ::testing::Values(CharacterSetCase{"None", PosTemplate::Demo, "WIN1252", kLatinText,
                                                            kLatinTextInUtf8, kLatinDecoy, kLatinDecoyInUtf8},
                                           CharacterSetCase{"Win1252", PosTemplate::Win1252, "WIN1252", kLatinText,
                                                            kLatinTextInUtf8, kLatinDecoy, kLatinDecoyInUtf8},
                                           CharacterSetCase{"Win1251", PosTemplate::Win1251, "WIN1251", kCyrillicText,
                                                            kCyrillicTextInUtf8, kCyrillicDecoy, kCyrillicDecoyInUtf8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
