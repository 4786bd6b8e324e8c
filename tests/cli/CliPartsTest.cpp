// The parts of the command-line companion that its process tests cannot
// single out: the trigger type encoding against what the database writes,
// the backup script's reading of cut and damaged files, the restore's
// all-or-nothing statement, the read-only connection and the driver's BLOB
// size.
#include "cli/CliErrors.h"
#include "cli/Recreation.h"
#include "cli/TriggerDefinition.h"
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
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The window's connection and query on `database` (plain client, the
// definition's own settings changed by `edit`), with the probe over them.
class Connected {
public:
    explicit Connected(const std::string& database, const std::function<void(ConnectionSection&)>& edit = {})
        : files_(Section(database, edit), DriverSection())
    {
    }

private:
    static std::string Section(const std::string& database, const std::function<void(ConnectionSection&)>& edit)
    {
        ConnectionSection section(database);
        if (edit)
            edit(section);
        return section.Text();
    }

    // First: the connection finds its definition file when it is created.
    IniFiles files_;

public:
    TSQLConnection SQLConnection1{"SQLConnection1"};
    TSQLQuery SQLQuery1{SQLConnection1, "SQLQuery1"};
    TriggerRemoval removal{SQLQuery1};
};

void Execute(TSQLQuery& query, const std::string& statement)
{
    query.Close();
    query.ClearText();
    query.AddLine(statement);
    query.ExecSQL();
}

// Every way of writing a table trigger's phase and events: the database's
// encoding of each must read back as the words that made it.
TEST(TriggerTypeTest, EveryPhaseAndEventListReadsBackAsWritten)
{
    const std::vector<std::string> events = {"INSERT",
                                             "UPDATE",
                                             "DELETE",
                                             "INSERT OR UPDATE",
                                             "UPDATE OR INSERT",
                                             "INSERT OR DELETE",
                                             "DELETE OR UPDATE",
                                             "INSERT OR UPDATE OR DELETE",
                                             "DELETE OR INSERT OR UPDATE",
                                             "UPDATE OR DELETE OR INSERT"};
    TestDatabase database;
    std::vector<std::string> written;
    int n = 0;
    for (const char* phase : {"BEFORE", "AFTER"}) {
        for (const std::string& event : events) {
            const std::string name = "TYPE_PROBE_" + std::to_string(++n);
            database.Execute("CREATE TRIGGER " + name + " FOR PRODUCT " + phase + " " + event + " AS BEGIN END");
            written.push_back(std::string(phase) + " " + event);
        }
    }
    const TriggerCatalog catalog = ReadTriggerCatalog(database.Path());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::string type = catalog.at("TYPE_PROBE_" + std::to_string(i + 1)).type;
        EXPECT_EQ(PhaseAndEvents(std::stoll(type)), written[i]) << "type " << type;
    }
}

TEST(TriggerTypeTest, TypesOfOtherTriggersAreNotTakenForTableTriggers)
{
    // 0: none; 7: no event in the first place; 9: INSERT twice; 8192 and
    // up: database triggers (ON CONNECT...); 16384 and up: DDL triggers.
    for (std::int64_t type : std::vector<std::int64_t>{0, -1, 7, 9, 127, 8192, 8196, 16385, INT64_MAX})
        EXPECT_EQ(PhaseAndEvents(type), std::nullopt) << type;
}

TriggerDefinition Definition(std::string source, std::optional<std::string> description)
{
    TriggerDefinition definition;
    definition.table = "PRODUCT";
    definition.name = "PRODUCTTRIGGER5";
    definition.type = 17;
    definition.position = 3;
    definition.inactive = true;
    definition.source = std::move(source);
    definition.description = std::move(description);
    return definition;
}

std::string BackupOf(const std::vector<TriggerDefinition>& definitions)
{
    std::string text = BackupHeader({"/shop/POSDATA.FDB", "2024-05-01T10:11:12Z", "UTF8", "/shop/POSDATA.FDB", 3});
    std::size_t number = 0;
    for (const TriggerDefinition& definition : definitions)
        text += BackupEntry(++number, definition);
    return text;
}

TEST(BackupScriptTest, EntriesReadBackWithATerminatorTheirTextDoesNotHold)
{
    // The source holds every terminator the writer tries before numbered ones,
    // and the description the first numbered one.
    const TriggerDefinition definition =
        Definition("AS\r\nBEGIN\r\n  /* ^ !! ^^ # ~ @@ */\r\n  -- emptytrigger: end 1 00000000\r\nEND", "a ^1^ b\n'c'");
    const std::string text = BackupOf({definition, Definition("AS BEGIN END", std::nullopt)});

    const Backup backup = ParseBackup(text, "b.sql");

    ASSERT_EQ(backup.items.size(), 2u);
    EXPECT_FALSE(backup.incompleteEntryIgnored);
    EXPECT_EQ(backup.items[0].number, 1u);
    EXPECT_EQ(backup.items[0].table, "PRODUCT");
    EXPECT_EQ(backup.items[0].trigger, "PRODUCTTRIGGER5");
    EXPECT_EQ(backup.items[0].create, "CREATE TRIGGER PRODUCTTRIGGER5 FOR PRODUCT INACTIVE BEFORE INSERT OR UPDATE "
                                      "POSITION 3\n" +
                                          *definition.source);
    EXPECT_EQ(backup.items[0].comment, "COMMENT ON TRIGGER PRODUCTTRIGGER5 IS 'a ^1^ b\n''c'''");
    EXPECT_NE(text.find("SET TERM ^2^ ;\n"), std::string::npos);
    EXPECT_EQ(backup.items[1].comment, std::nullopt);
    EXPECT_NE(text.find("SET TERM ^ ;\nCREATE TRIGGER PRODUCTTRIGGER5 FOR PRODUCT INACTIVE BEFORE INSERT OR UPDATE "
                        "POSITION 3\nAS BEGIN END^\nCOMMIT^\nSET TERM ; ^\n"),
              std::string::npos);
}

// A crash can cut the file anywhere inside the entry being written (never
// earlier: each entry is durable before its drop): every cut reads as the
// entries before it, with the cut one left out.
TEST(BackupScriptTest, EveryCutInsideTheLastEntryLeavesItOut)
{
    const std::string whole = BackupOf({Definition("AS BEGIN END", "one"), Definition("AS\nBEGIN\nEND", "two")});
    const std::size_t lastEntry = whole.rfind("-- emptytrigger: begin 2 ");
    for (std::size_t cut = lastEntry + 1; cut < whole.size(); ++cut) {
        const Backup backup = ParseBackup(whole.substr(0, cut), "b.sql");
        ASSERT_EQ(backup.items.size(), 1u) << "cut at " << cut;
        EXPECT_TRUE(backup.incompleteEntryIgnored) << "cut at " << cut;
    }
    const Backup atEntryStart = ParseBackup(whole.substr(0, lastEntry), "b.sql");
    EXPECT_EQ(atEntryStart.items.size(), 1u);
    EXPECT_FALSE(atEntryStart.incompleteEntryIgnored);
    EXPECT_EQ(ParseBackup(whole, "b.sql").items.size(), 2u);
}

// A crash cuts the last entry short; it does not change it. Damage is
// refused wherever it is.
TEST(BackupScriptTest, DamageIsRefusedEvenInTheLastEntry)
{
    const std::string whole = BackupOf({Definition("AS BEGIN END", std::nullopt), Definition("AS BEGIN END", "x")});
    std::string damagedLast = whole;
    damagedLast[damagedLast.rfind("AS BEGIN END")] = 'a';
    EXPECT_THROW(ParseBackup(damagedLast, "b.sql"), EDamagedBackup);

    std::string damagedFirst = whole;
    damagedFirst[damagedFirst.find("AS BEGIN END")] = 'a';
    try {
        ParseBackup(damagedFirst, "b.sql");
        ADD_FAILURE() << "a damaged entry with another after it was read";
    } catch (const EBackupError& failure) {
        EXPECT_EQ(failure.Message(), "The backup file 'b.sql' holds no readable entry after its header: line 14 is "
                                     "damaged (its checksum does not match). Nothing was restored.");
    }
}

TEST(BackupScriptTest, UnrecoverableLinesAndAnEmptyFileRead)
{
    const std::string text =
        BackupOf({Definition("AS BEGIN END", std::nullopt)}) + UnrecoverableLine(9, "PRODUCT", "PRODUCTTRIGGER5");
    const Backup backup = ParseBackup(text, "b.sql");
    ASSERT_EQ(backup.items.size(), 2u);
    EXPECT_EQ(backup.items[1].number, 9u);
    EXPECT_EQ(backup.items[1].create, std::nullopt);

    // The file of a run killed before it wrote the header.
    EXPECT_TRUE(ParseBackup("", "b.sql").items.empty());
    // A marker naming something that is not a catalog name is not ours.
    std::string quoted = text;
    quoted.replace(quoted.rfind("PRODUCTTRIGGER5"), 15, "X' OR '1'='1");
    EXPECT_THROW(ParseBackup(quoted, "b.sql"), EDamagedBackup);
    EXPECT_THROW(ParseBackup("-- emptytrigger: begin 1 A B 3\nabc", "b.sql"), EBackupError);
}

TEST(BackupNameTest, IsTheDatabaseFileNameAndTheStartTime)
{
    EXPECT_EQ(DefaultBackupName("/var/lib/tavlin/POSDATA.FDB", "2024-05-01T10:11:12Z"), "POSDATA-20240501T101112Z.sql");
    EXPECT_EQ(DefaultBackupName("shop1:C:\\Tavlin\\Data\\POSDATA.GDB", "2024-05-01T10:11:12Z"),
              "POSDATA-20240501T101112Z.sql");
    EXPECT_EQ(DefaultBackupName("host/3051:shop db.fdb", "2024-05-01T10:11:12Z"), "shop_db-20240501T101112Z.sql");
    EXPECT_EQ(DefaultBackupName("", "2024-05-01T10:11:12Z"), "database-20240501T101112Z.sql");
}

// The trigger comes back with its description or not at all: the COMMENT
// failing after the CREATE ran undoes the CREATE.
TEST(RecreationBlockTest, AFailureAfterTheCreateLeavesNoTrigger)
{
    TestDatabase database;
    database.Execute("DROP TRIGGER PRODUCTTRIGGER5");
    Connected shop(database.Path(), [](ConnectionSection& section) { section.Set("ServerCharSet", "UTF8"); });
    const std::string create = "CREATE TRIGGER PRODUCTTRIGGER5 FOR PRODUCT ACTIVE BEFORE INSERT POSITION 0\n"
                               "AS BEGIN END";

    EXPECT_THROW(Execute(shop.SQLQuery1, RecreationBlock(create, "COMMENT ON TRIGGER NO_SUCH_TRIGGER IS 'x'", "UTF8")),
                 EDatabaseError);
    EXPECT_TRUE(shop.removal.IsTriggerAbsent("PRODUCT", "PRODUCTTRIGGER5"));

    Execute(shop.SQLQuery1, RecreationBlock(create, "COMMENT ON TRIGGER PRODUCTTRIGGER5 IS 'it''s back'", "UTF8"));
    EXPECT_FALSE(shop.removal.IsTriggerAbsent("PRODUCT", "PRODUCTTRIGGER5"));
    EXPECT_EQ(shop.SQLQuery1.FieldByName("RDB$DESCRIPTION").AsString, "it's back");
}

// Read-only is the database's refusal, not the program's restraint: a DROP
// sent over a read-only connection fails with the database's text.
TEST(ReadOnlyConnectionTest, TheDatabaseRefusesADrop)
{
    TestDatabase database;
    Connected shop(database.Path());
    shop.SQLConnection1.ReadOnly = true;

    ASSERT_FALSE(shop.removal.IsTriggerAbsent("PRODUCT", "PRODUCTTRIGGER5"));
    const auto failure = [&]() -> std::string {
        try {
            shop.removal.DropTrigger("PRODUCTTRIGGER5");
        } catch (const EDatabaseError& error) {
            return error.Message();
        }
        return "no failure";
    }();

    EXPECT_NE(failure.find("read-only transaction"), std::string::npos) << failure;
    EXPECT_FALSE(shop.removal.IsTriggerAbsent("PRODUCT", "PRODUCTTRIGGER5"));
    EXPECT_EQ(database.Triggers(), TestDatabase().Triggers());
}

// The driver reads a BLOB to the connection's BlobSize (in kilobytes), all
// of it for -1, and a null BLOB as null.
TEST(BlobSizeTest, TheDriverReadsUpToTheConnectionsBlobSize)
{
    TestDatabase database;
    ApplyHardCases(database.Path());
    const std::string stored = *ReadTriggerCatalog(database.Path()).at("PRODWAITTRIGGER3").source;
    for (const auto& [size, expected] : std::vector<std::pair<std::string, std::string>>{
             {"-1", stored}, {"", stored}, {"1", stored.substr(0, 1024)}, {"0", ""}}) {
        // A copy: clang before 16 cannot capture a structured binding.
        const std::string blobSize = size;
        Connected shop(database.Path(), [&](ConnectionSection& section) { section.Set("BlobSize", blobSize); });
        ASSERT_FALSE(shop.removal.IsTriggerAbsent("PRODUCT", "PRODWAITTRIGGER3"));
        EXPECT_EQ(shop.SQLQuery1.FieldByName("RDB$TRIGGER_SOURCE").AsString, expected) << "BlobSize=" << blobSize;
    }
    Connected shop(database.Path());
    ASSERT_FALSE(shop.removal.IsTriggerAbsent("PRODUCT", "PRODUCTTRIGGER4"));
    EXPECT_TRUE(shop.SQLQuery1.FieldByName("RDB$DESCRIPTION").IsNull);
}

}  // namespace
