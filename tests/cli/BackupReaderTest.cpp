// The backup reader on its own: everything it reads becomes SQL that
// restore runs, so it takes an entry only when it is exactly what the writer
// wrote, tells a file cut short by a crash from one changed afterwards, and
// lets restore bring back only what a run can have removed. Also the
// reports' handling of text that is not UTF-8 and of long entry numbers.
#include "cli/backup/BackupReader.h"
#include "cli/CliErrors.h"
#include "cli/CommandTable.h"
#include "cli/Crc32.h"
#include "cli/Report.h"
#include "cli/backup/BackupFile.h"
#include "cli/backup/ListedEntries.h"
#include "removal/RemovalList.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>

namespace {

TriggerDefinition Trigger(std::size_t number, std::string source, std::optional<std::string> description)
{
    TriggerDefinition definition;
    definition.table = std::string(kRemovalList[number - 1].table);
    definition.name = std::string(kRemovalList[number - 1].trigger);
    definition.type = 17;
    definition.source = std::move(source);
    definition.description = std::move(description);
    return definition;
}

struct Listed {
    std::size_t number;
    TriggerDefinition definition;
};

// Entries in hard shapes: a source written on Windows (CR LF throughout,
// holding the first terminators the writer tries), a description with line
// breaks and quotes, a source holding a backup's own marker lines, a
// trigger dropped without a backup.
std::vector<Listed> HardEntries()
{
    return {
        {1, Trigger(1, "AS\nBEGIN\nEND", std::nullopt)},
        {2, Trigger(2, "AS\r\nBEGIN\r\n  /* ^ !! */\r\nEND", "line one\r\nline 'two'")},
        {3, Trigger(3,
                    "AS\nBEGIN\n  /*\n-- emptytrigger: end 3 00000000\n-- emptytrigger: begin 4 PRODUCT "
                    "PRODWAITTRIGGER1 12\nSET TERM ^ ;\n  */\nEND",
                    "x")},
        {5, Trigger(5, "AS\nBEGIN\n  NEW.ID = 1;\nEND", "two\nlines")},
    };
}

constexpr std::size_t kUnrecoverableNumber = 4;

// The header, then each entry, as the writer writes them.
std::vector<std::string> HardPieces()
{
    std::vector<std::string> pieces = {
        BackupHeader({"/shop/POSDATA.FDB", "2024-05-01T10:11:12Z", "UTF8", "/shop/POSDATA.FDB", 3})};
    for (const Listed& entry : HardEntries()) {
        if (entry.number == 5)
            pieces.push_back(UnrecoverableLine(kUnrecoverableNumber, kRemovalList[3].table, kRemovalList[3].trigger));
        pieces.push_back(BackupEntry(entry.number, entry.definition));
    }
    return pieces;
}

std::string HardBackup()
{
    std::string text;
    for (const std::string& piece : HardPieces())
        text += piece;
    return text;
}

std::string EveryLfAsCrLf(const std::string& text)
{
    std::string converted;
    for (const char c : text)
        converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return converted;
}

// As unix2dos and mail gateways convert: a CR LF stays as it is.
std::string BareLfAsCrLf(const std::string& text)
{
    std::string converted;
    for (std::size_t i = 0; i < text.size(); ++i)
        converted += text[i] == '\n' && (i == 0 || text[i - 1] != '\r') ? std::string("\r\n") : std::string(1, text[i]);
    return converted;
}

std::string Unchanged(const std::string& text)
{
    return text;
}

// The hard backup with its line ends as a conversion left them, and where
// each of its entries starts (then where the last ends).
struct Converted {
    std::string name;
    std::string text;
    std::vector<std::size_t> entryStarts;
};

std::vector<Converted> HardBackups()
{
    std::vector<Converted> backups;
    for (const auto& [name, convert] : std::vector<std::pair<std::string, std::string (*)(const std::string&)>>{
             {"LF", Unchanged}, {"every LF as CR LF", EveryLfAsCrLf}, {"bare LF as CR LF", BareLfAsCrLf}}) {
        Converted backup{name, "", {}};
        for (const std::string& piece : HardPieces()) {
            if (!backup.text.empty())
                backup.entryStarts.push_back(backup.text.size());
            backup.text += convert(piece);
        }
        backup.entryStarts.push_back(backup.text.size());
        backups.push_back(backup);
    }
    return backups;
}

// The entry (from 1) that holds byte `at`, or 0 for the header.
std::size_t EntryAt(const Converted& backup, std::size_t at)
{
    return static_cast<std::size_t>(std::upper_bound(backup.entryStarts.begin(), backup.entryStarts.end(), at) -
                                    backup.entryStarts.begin());
}

std::string Failure(const std::function<void()>& read)
{
    try {
        read();
    } catch (const EDamagedBackup& failure) {
        return "damaged: " + failure.Message();
    } catch (const EBackupError& failure) {
        return "refused: " + failure.Message();
    }
    return "read";
}

TEST(BackupReaderTest, EveryStatementReadsBackAsWritten)
{
    const Backup backup = ParseBackup(HardBackup(), "b.sql");

    EXPECT_EQ(backup.characterSet, "UTF8");
    EXPECT_FALSE(backup.incompleteEntryIgnored);
    ASSERT_EQ(backup.items.size(), 5u);
    std::size_t i = 0;
    for (const Listed& entry : HardEntries()) {
        if (entry.number == 5) {
            EXPECT_EQ(backup.items[i].number, kUnrecoverableNumber);
            EXPECT_EQ(backup.items[i].trigger, kRemovalList[3].trigger);
            EXPECT_EQ(backup.items[i].create, std::nullopt);
            ++i;
        }
        const BackupItem& item = backup.items[i++];
        EXPECT_EQ(item.number, entry.number);
        EXPECT_EQ(item.table, entry.definition.table);
        EXPECT_EQ(item.trigger, entry.definition.name);
        EXPECT_EQ(item.create, CreateStatement(entry.definition));
        EXPECT_EQ(item.comment, CommentStatement(entry.definition));
    }
}

// The header names the character set as Firebird's catalog does, whatever
// the connection definition's spelling; a header of another spelling (an
// earlier run wrote the name as given) reads all the same.
TEST(BackupReaderTest, TheCharacterSetIsWrittenUpperCaseAndReadInAnyCase)
{
    const std::string header =
        BackupHeader({"/shop/POSDATA.FDB", "2024-05-01T10:11:12Z", "win1252", "/shop/POSDATA.FDB", 3});
    EXPECT_NE(header.find("\n-- emptytrigger: character set WIN1252\n"), std::string::npos) << header;
    EXPECT_NE(header.find("isql-fb -ch WIN1252 "), std::string::npos) << header;

    std::string lowerCase = HardBackup();
    lowerCase.replace(lowerCase.find("character set UTF8"), 18, "character set utf8");
    const Backup backup = ParseBackup(lowerCase, "b.sql");
    EXPECT_EQ(backup.characterSet, "UTF8");
    EXPECT_EQ(backup.items.size(), 5u);
}

// A backup mailed or edited on Windows: every line end became CR LF (or
// every one that was not already), the sources' own CR LF included. The
// entries read as the original's, byte for byte.
TEST(BackupReaderTest, LineEndsConvertedToCrLfReadAsTheOriginal)
{
    const std::string original = HardBackup();
    const Backup expected = ParseBackup(original, "b.sql");
    for (const auto& [name, converted] : std::vector<std::pair<std::string, std::string>>{
             {"every LF", EveryLfAsCrLf(original)}, {"bare LF", BareLfAsCrLf(original)}}) {
        ASSERT_NE(converted, original);
        const Backup backup = ParseBackup(converted, "b.sql");
        ASSERT_EQ(backup.items.size(), expected.items.size()) << name;
        for (std::size_t i = 0; i < backup.items.size(); ++i) {
            EXPECT_EQ(backup.items[i].create, expected.items[i].create) << name << " " << i;
            EXPECT_EQ(backup.items[i].comment, expected.items[i].comment) << name << " " << i;
        }
    }
    // A source with both kinds of line end, whose LFs became CR LF, can no
    // longer be told from one written with CR LF alone: it is refused
    // rather than guessed at.
    const std::string mixed =
        BackupHeader({"/shop/POSDATA.FDB", "2024-05-01T10:11:12Z", "UTF8", "/shop/POSDATA.FDB", 3}) +
        BackupEntry(1, Trigger(1, "AS\r\nBEGIN\nEND", std::nullopt));
    EXPECT_EQ(ParseBackup(EveryLfAsCrLf(mixed), "b.sql").items.size(), 1u);
    EXPECT_THROW(ParseBackup(BareLfAsCrLf(mixed), "b.sql"), EDamagedBackup);
}

// A crash can cut the file anywhere in the entry being written, or in the
// header of the first format (written in place): every cut reads as the
// entries before it (the one cut left out), or as an empty backup; never as
// damage, never as another entry.
TEST(BackupReaderTest, EveryCutReadsAsTheEntriesBeforeIt)
{
    for (const Converted& converted : HardBackups()) {
        const Backup whole = ParseBackup(converted.text, "b.sql");
        ASSERT_EQ(whole.items.size(), converted.entryStarts.size() - 1) << converted.name;
        for (std::size_t cut = 0; cut < converted.text.size(); ++cut) {
            const std::string where = converted.name + ", cut at " + std::to_string(cut);
            Backup backup;
            ASSERT_NO_THROW(backup = ParseBackup(converted.text.substr(0, cut), "b.sql")) << where;
            // The entries before the one that holds the cut.
            const std::size_t entry = EntryAt(converted, cut);
            const std::size_t complete = entry == 0 ? 0 : entry - 1;
            ASSERT_EQ(backup.items.size(), complete) << where;
            for (std::size_t i = 0; i < complete; ++i) {
                EXPECT_EQ(backup.items[i].create, whole.items[i].create) << where;
                EXPECT_EQ(backup.items[i].comment, whole.items[i].comment) << where;
            }
            const bool entryCut = entry > 0 && cut != converted.entryStarts[entry - 1];
            EXPECT_EQ(backup.incompleteEntryIgnored, entryCut) << where;
        }
    }
}

// A byte changed anywhere in an entry, in any way, is damage: that entry is
// not read, nor any after it. The last entry is no exception: a crash cuts
// it short, it does not change it.
TEST(BackupReaderTest, EveryChangedByteOfEveryEntryIsDamage)
{
    using Change = char (*)(char);
    const Change changes[] = {[](char c) { return static_cast<char>(c ^ 0x01); },
                              [](char c) { return static_cast<char>(c ^ 0x20); },
                              [](char c) { return c == '\n' ? ' ' : '\n'; }};
    for (const Converted& converted : HardBackups()) {
        for (std::size_t at = converted.entryStarts.front(); at < converted.text.size(); ++at) {
            const std::size_t entry = EntryAt(converted, at);
            const std::string expected =
                entry == 1 ? "damaged: The backup file 'b.sql' holds no readable entry after its header"
                           : "damaged: Entry " + std::to_string(entry) + " of the backup file 'b.sql' is damaged";
            for (const Change change : changes) {
                std::string changed = converted.text;
                changed[at] = change(changed[at]);
                const std::string failure = Failure([&] { ParseBackup(changed, "b.sql"); });
                ASSERT_TRUE(failure.starts_with(expected)) << converted.name << ", byte " << at << " changed from "
                                                           << int(converted.text[at]) << ": " << failure;
            }
        }
    }
}

std::string Header()
{
    return BackupHeader({"/shop/POSDATA.FDB", "2024-05-01T10:11:12Z", "UTF8", "/shop/POSDATA.FDB", 3});
}

std::string Entry(std::size_t number)
{
    return BackupEntry(number, Trigger(number, "AS\nBEGIN\nEND", "d"));
}

// An entry with the writer's framing (length, checksum) around a body of
// our making.
std::string FramedEntry(std::size_t number, const std::string& body)
{
    char checksum[9];
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(Crc32(body)));
    const RemovalEntry& listed = kRemovalList[number - 1];
    return "-- emptytrigger: begin " + std::to_string(number) + " " + std::string(listed.table) + " " +
           std::string(listed.trigger) + " " + std::to_string(body.size()) + "\n" + body + "-- emptytrigger: end " +
           std::to_string(number) + " " + checksum + "\n";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to, std::size_t occurrence = 1)
{
    std::size_t at = text.find(from);
    while (--occurrence > 0)
        at = text.find(from, at + 1);
    return text.replace(at, from.size(), to);
}

struct Mutation {
    std::string name;
    std::string text;
    std::string outcome;  // "read", or the failure with its text
};

void PrintTo(const Mutation& mutation, std::ostream* out)
{
    *out << mutation.name;
}

class BackupMutationTest : public ::testing::TestWithParam<Mutation> {};

TEST_P(BackupMutationTest, ReadsOrIsRefusedWithItsPlaceAndReason)
{
    EXPECT_EQ(Failure([&] { ParseBackup(GetParam().text, "b.sql"); }), GetParam().outcome);
}

const std::string kThree = Header() + Entry(1) + Entry(2) + Entry(3);
// The header has 13 lines; each entry here 10.
const std::string kSecondEntryLine = "24";

// The begin line of entry `number` with its length changed by `by`.
std::string LengthChanged(std::string text, std::size_t number, long by)
{
    const std::size_t begin = text.find("-- emptytrigger: begin " + std::to_string(number) + " ");
    const std::size_t lineEnd = text.find('\n', begin);
    const std::size_t lengthAt = text.rfind(' ', lineEnd) + 1;
    const long length = std::stol(text.substr(lengthAt, lineEnd - lengthAt));
    return text.replace(lengthAt, lineEnd - lengthAt, std::to_string(length + by));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BackupMutationTest,
    ::testing::Values(
        Mutation{"Whole", kThree, "read"},
        Mutation{"BlankLinesBetweenEntries", Header() + "\n" + Entry(1) + "\n\n" + Entry(2), "read"},
        Mutation{"HeaderOnly", Header(), "read"}, Mutation{"Empty", "", "read"},
        Mutation{"HeaderCutShort", Header().substr(0, 300), "read"},
        Mutation{"MiddleLengthChanged", LengthChanged(kThree, 2, 1),
                 "damaged: Entry 2 of the backup file 'b.sql' is damaged at line " + kSecondEntryLine +
                     " (its length does not match). Nothing was restored."},
        Mutation{"MiddleLengthPastTheEnd", LengthChanged(kThree, 2, 100000),
                 "damaged: Entry 2 of the backup file 'b.sql' is damaged at line " + kSecondEntryLine +
                     " (its length does not match). Nothing was restored."},
        Mutation{"MiddleChecksumChanged", Replaced(kThree, "-- emptytrigger: end 2 ", "-- emptytrigger: end 2 0"),
                 "damaged: Entry 2 of the backup file 'b.sql' is damaged at line " + kSecondEntryLine +
                     " (its checksum does not match). Nothing was restored."},
        Mutation{"LastChecksumChanged", Replaced(kThree, "-- emptytrigger: end 3 ", "-- emptytrigger: end 3 0"),
                 "damaged: Entry 3 of the backup file 'b.sql' is damaged at line 34 (its checksum does not match). "
                 "Nothing was restored."},
        Mutation{"EndLineOfAnotherEntry", Replaced(kThree, "-- emptytrigger: end 2 ", "-- emptytrigger: end 7 "),
                 "damaged: Entry 2 of the backup file 'b.sql' is damaged at line " + kSecondEntryLine +
                     " (its end line does not match its begin line). Nothing was restored."},
        Mutation{"GarbageAfterTheHeader", Header() + "garbage\n" + Entry(1),
                 "damaged: The backup file 'b.sql' holds no readable entry after its header: line 14 is damaged (the "
                 "line is neither an entry nor a blank line). Nothing was restored."},
        Mutation{"OverflowingNumber",
                 Header() + "-- emptytrigger: begin 99999999999999999999999 REC_MASTER REC_MASTERTRIGGER2 10\n",
                 "damaged: The backup file 'b.sql' holds no readable entry after its header: line 14 is damaged (its "
                 "marker line is unreadable). Nothing was restored."},
        Mutation{"CommentBetweenEntries", Header() + Entry(1) + "-- a note\n" + Entry(2),
                 "damaged: Entry 2 of the backup file 'b.sql' is damaged at line 24 (the line is neither an entry nor "
                 "a blank line). Nothing was restored."},
        Mutation{"SetTermLineChanged", Header() + Replaced(Entry(1), "SET TERM ^ ;", "SET TERM ^ ;X") + Entry(2),
                 "damaged: The backup file 'b.sql' holds no readable entry after its header: line 14 is damaged (its "
                 "statements are not as a backup lays them out). Nothing was restored."},
        Mutation{"UnrecoverableChecksumChanged",
                 Header() + Entry(1) +
                     Replaced(UnrecoverableLine(2, "INSTORAGE_SUB", "INSTORAGE_SUBWTSTORY1"), " ", " 0", 6),
                 "damaged: Entry 2 of the backup file 'b.sql' is damaged at line 24 (its checksum does not match). "
                 "Nothing was restored."},
        Mutation{"UnrecoverableNameChanged",
                 Header() + Entry(1) +
                     Replaced(UnrecoverableLine(2, "INSTORAGE_SUB", "INSTORAGE_SUBWTSTORY1"), "STORY1", "STORY2"),
                 "damaged: Entry 2 of the backup file 'b.sql' is damaged at line 24 (its checksum does not match). "
                 "Nothing was restored."},
        Mutation{"UnrecoverableWithoutChecksum",
                 Header() + "-- emptytrigger: unrecoverable 2 INSTORAGE_SUB INSTORAGE_SUBWTSTORY1\n",
                 "damaged: The backup file 'b.sql' holds no readable entry after its header: line 14 is damaged (its "
                 "marker line is unreadable). Nothing was restored."},
        // Framed with a length and a checksum that fit: the layout alone
        // tells these from what the writer writes.
        Mutation{"SecondStatementInTheComment",
                 Header() + FramedEntry(1,
                                        "SET TERM ^ ;\nCREATE TRIGGER REC_MASTERTRIGGER2 FOR REC_MASTER ACTIVE AFTER "
                                        "INSERT POSITION 0\nAS BEGIN END^\nCOMMENT ON TRIGGER REC_MASTERTRIGGER2 IS "
                                        "'a'; DROP TABLE PRODUCT; COMMENT ON TRIGGER X IS 'b'^\nCOMMIT^\nSET TERM ; "
                                        "^\n"),
                 "damaged: The backup file 'b.sql' holds no readable entry after its header: line 14 is damaged (its "
                 "statements are not as a backup lays them out). Nothing was restored."},
        Mutation{"AnotherTerminator",
                 Header() + FramedEntry(1,
                                        "SET TERM # ;\nCREATE TRIGGER REC_MASTERTRIGGER2 FOR REC_MASTER ACTIVE AFTER "
                                        "INSERT POSITION 0\nAS BEGIN END#\nCOMMIT#\nSET TERM ; #\n"),
                 "damaged: The backup file 'b.sql' holds no readable entry after its header: line 14 is damaged (its "
                 "statements are not as a backup lays them out). Nothing was restored."},
        Mutation{"AnotherTriggerCreated",
                 Header() + FramedEntry(1, "SET TERM ^ ;\nCREATE TRIGGER PRODUCTTRIGGER5 FOR PRODUCT ACTIVE AFTER "
                                           "INSERT POSITION 0\nAS BEGIN END^\nCOMMIT^\nSET TERM ; ^\n"),
                 "damaged: The backup file 'b.sql' holds no readable entry after its header: line 14 is damaged (its "
                 "statements are not as a backup lays them out). Nothing was restored."},
        Mutation{"AutoDdlLineMissing", Replaced(kThree, "SET AUTODDL OFF;\n", ""),
                 "damaged: The header of the backup file 'b.sql' is damaged at line 13. Nothing was restored."},
        Mutation{"DialectTwo", Replaced(kThree, "-- emptytrigger: dialect 3", "-- emptytrigger: dialect 2"),
                 "damaged: The header of the backup file 'b.sql' is damaged at line 12. Nothing was restored."},
        Mutation{"DatabaseFileLineMissing", Replaced(kThree, "-- emptytrigger: database file /shop/POSDATA.FDB\n", ""),
                 "damaged: The header of the backup file 'b.sql' is damaged at line 11. Nothing was restored."},
        Mutation{"CharacterSetNotAName", Replaced(kThree, "character set UTF8", "character set UTF8;DROP"),
                 "damaged: The header of the backup file 'b.sql' is damaged at line 10. Nothing was restored."},
        Mutation{"UnknownVersion", Replaced(kThree, "backup 3", "backup 4"),
                 "refused: 'b.sql' is not a backup written by emptytrigger-cli"},
        Mutation{"PlainSql", "SELECT 1 FROM RDB$DATABASE;\n",
                 "refused: 'b.sql' is not a backup written by emptytrigger-cli"}),
    [](const auto& info) { return info.param.name; });

// The header of an earlier format: without the database file and the
// dialect, which came with the third.
std::string EarlierHeader(const std::string& version)
{
    return Replaced(Replaced(Replaced(Header(), "backup 3", "backup " + version),
                             "-- emptytrigger: database file /shop/POSDATA.FDB\n", ""),
                    "-- emptytrigger: dialect 3\n", "");
}

// Backups of the first format: their unrecoverable lines carry no checksum,
// and their header may name the character set in lower case.
TEST(BackupReaderTest, FirstFormatBackupsStayReadable)
{
    const std::string firstFormat = Replaced(EarlierHeader("1"), "character set UTF8", "character set utf8") +
                                    Entry(1) +
                                    "-- emptytrigger: unrecoverable 2 INSTORAGE_SUB INSTORAGE_SUBWTSTORY1\n" + Entry(3);

    const Backup backup = ParseBackup(firstFormat, "b.sql");

    EXPECT_EQ(backup.characterSet, "UTF8");
    ASSERT_EQ(backup.items.size(), 3u);
    EXPECT_EQ(backup.items[1].trigger, "INSTORAGE_SUBWTSTORY1");
    EXPECT_EQ(backup.items[1].create, std::nullopt);
    EXPECT_EQ(backup.items[2].create, CreateStatement(Trigger(3, "AS\nBEGIN\nEND", "d")));
    // What the first format never wrote is no part of it.
    EXPECT_THROW(
        ParseBackup(EarlierHeader("1") + UnrecoverableLine(2, "INSTORAGE_SUB", "INSTORAGE_SUBWTSTORY1"), "b.sql"),
        EDamagedBackup);
}

// The header names the database file as its server named it and its
// dialect, from the third format on; the second named neither, and its
// backups read as they always did.
TEST(BackupReaderTest, TheHeaderNamesTheDatabaseAndItsDialect)
{
    const Backup third = ParseBackup(
        BackupHeader({"host:/shop/POSDATA.FDB", "2024-05-01T10:11:12Z", "UTF8", "/data/Pos Data.fdb", 1}) + Entry(1),
        "b.sql");
    EXPECT_EQ(third.databaseFile, "/data/Pos Data.fdb");
    EXPECT_EQ(third.dialect, 1);
    EXPECT_EQ(third.items.size(), 1u);

    const Backup second = ParseBackup(EarlierHeader("2") + Entry(1), "b.sql");
    EXPECT_EQ(second.databaseFile, std::nullopt);
    EXPECT_EQ(second.dialect, std::nullopt);
    EXPECT_EQ(second.items.size(), 1u);

    // A header cut inside the new lines is that of a run that dropped nothing.
    for (const char* cut :
         {"-- emptytrigger: database file /shop/POSD", "-- emptytrigger: dialect ", "-- emptytrigger: dial"}) {
        const std::string header = Header();
        const Backup empty = ParseBackup(header.substr(0, header.find(cut) + std::string(cut).size()), "b.sql");
        EXPECT_TRUE(empty.items.empty()) << cut;
    }
    EXPECT_THROW(ParseBackup(Replaced(Header(), "dialect 3", "dialect 2") + Entry(1), "b.sql"), EDamagedBackup);
    EXPECT_THROW(ParseBackup(Replaced(Header(), "-- emptytrigger: dialect 3\n", "") + Entry(1), "b.sql"),
                 EDamagedBackup);
}

Backup BackupOf(std::vector<std::tuple<std::size_t, std::string, std::string>> entries)
{
    Backup backup;
    for (auto& [number, table, trigger] : entries) {
        BackupItem item;
        item.number = number;
        item.table = table;
        item.trigger = trigger;
        backup.items.push_back(item);
    }
    return backup;
}

std::string Refusal(const Backup& backup, bool allowUnlisted = false)
{
    try {
        RefuseUnlistedEntries(backup, "b.sql", allowUnlisted);
    } catch (const EUnlistedEntry& failure) {
        return failure.Message();
    }
    return "restored";
}

// Only what a run can have removed comes back: listed pairs, each under its
// own number, in the list's order. The checksum shows damage, not where a
// file came from.
TEST(UnlistedEntryTest, OnlyListedPairsInTheirPlacesAreRestored)
{
    struct Case {
        std::string name;
        Backup backup;
        std::string outcome;
    };
    const std::string hint = " Nothing was restored; run again with --allow-unlisted to restore it all the same.";
    const std::vector<Case> cases = {
        {"ListedInOrder",
         BackupOf({{1, "REC_MASTER", "REC_MASTERTRIGGER2"},
                   {9, "PRODUCT", "PRODUCTTRIGGER5"},
                   {108, "VOID_MASTER", "VOID_MASTERTRIGGER1"}}),
         "restored"},
        {"Unlisted", BackupOf({{1, "REC_MASTER", "REC_MASTERTRIGGER2"}, {2, "PRODUCT", "PRODUCT_AUDIT"}}),
         "Entry 2 of the backup file 'b.sql' is trigger PRODUCT_AUDIT on table PRODUCT, which this tool never "
         "removes." +
             hint},
        {"ListedNameOnAnotherTable", BackupOf({{9, "CUSTOMER", "PRODUCTTRIGGER5"}}),
         "Entry 1 of the backup file 'b.sql' is trigger PRODUCTTRIGGER5 on table CUSTOMER, which this tool never "
         "removes." +
             hint},
        {"AnotherNumber", BackupOf({{1, "REC_MASTER", "REC_MASTERTRIGGER2"}, {7, "PRODUCT", "PRODUCTTRIGGER5"}}),
         "Entry 2 of the backup file 'b.sql' is numbered 7, but this tool removes trigger PRODUCTTRIGGER5 on table "
         "PRODUCT as number 9." +
             hint},
        {"OutOfOrder", BackupOf({{9, "PRODUCT", "PRODUCTTRIGGER5"}, {1, "REC_MASTER", "REC_MASTERTRIGGER2"}}),
         "Entry 2 of the backup file 'b.sql' (number 1) does not come after number 9 in the order in which this tool "
         "removes triggers." +
             hint},
        {"Twice", BackupOf({{9, "PRODUCT", "PRODUCTTRIGGER5"}, {9, "PRODUCT", "PRODUCTTRIGGER5"}}),
         "Entry 2 of the backup file 'b.sql' (number 9) does not come after number 9 in the order in which this tool "
         "removes triggers." +
             hint},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(Refusal(each.backup), each.outcome) << each.name;
        EXPECT_EQ(Refusal(each.backup, /*allowUnlisted=*/true), "restored") << each.name;
    }
    // Every entry a run writes passes.
    EXPECT_EQ(Refusal(ParseBackup(HardBackup(), "b.sql")), "restored");
}

ReportEntry Row(std::size_t number, std::string table, std::string trigger)
{
    ReportEntry entry(number, std::move(table), std::move(trigger));
    entry.found = false;
    entry.action = EntryAction::Create;
    entry.result = EntryResult::Restored;
    return entry;
}

// A database path or a failure text from a definition file written on
// Windows is not UTF-8; the JSON report must stay JSON, with the text read
// as Windows-1252, as the driver reads it.
TEST(ReportTest, JsonIsValidForTextThatIsNotUtf8)
{
    Report report;
    report.command = Command::Restore;
    report.database = "/shop/caf\xE9\x80.fdb";
    report.backup = "b\xFF.sql";
    report.entries.push_back(Row(1, "T\xC0", "TR\x01\x7F"));
    report.failure = "I/O error for file \"caf\xE9\"\nline \xC3\xA9 two";

    const nlohmann::json json = nlohmann::json::parse(RowOf(report.command).jsonText(report));

    EXPECT_EQ(json.at("database"), "/shop/caf\xC3\xA9\xE2\x82\xAC.fdb");
    EXPECT_EQ(json.at("backup"), "b\xC3\xBF.sql");
    EXPECT_EQ(json.at("entries")[0].at("table"), "T\xC3\x80");
    EXPECT_EQ(json.at("entries")[0].at("trigger"), "TR\x01\x7F");
    // Not UTF-8 as a whole: every byte is read as Windows-1252.
    EXPECT_EQ(json.at("failure"), "I/O error for file \"caf\xC3\xA9\"\nline \xC3\x83\xC2\xA9 two");
}

TEST(ReportTest, TheTableShowsWholeEntryNumbers)
{
    Report report;
    report.command = Command::Restore;
    report.entries = {Row(7, "A", "B"), Row(123456789012, "A", "C")};

    const std::string table = RowOf(report.command).tableText(report);

    EXPECT_NE(table.find("\n   7  A      B        absent   restored\n"), std::string::npos) << table;
    EXPECT_NE(table.find("\n123456789012  A      C        absent   restored\n"), std::string::npos) << table;
}

}  // namespace
