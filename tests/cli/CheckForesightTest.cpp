// emptytrigger-cli check against what a run then meets: each thing that
// makes a run fail on a shop whose connect works, check foresees with a
// failing finding that says what to do, and the run with a backup then
// fails as check said it would. Every statement of check is a read.
#include "tests/cli/CliShop.h"
#include "tests/cli/HardCases.h"
#include "tests/cli/TriggerCatalog.h"
#include "tests/fixtures/ScopedTmpfs.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/support/ProfileLibrary.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <fstream>
#include <functional>

namespace {

using json = nlohmann::json;

// The failing findings: item and text, in order.
std::vector<std::pair<std::string, std::string>> Failures(const json& report)
{
    std::vector<std::pair<std::string, std::string>> failures;
    for (const json& finding : report.at("findings")) {
        if (finding.at("mark") == "fail")
            failures.emplace_back(finding.at("item"), finding.at("text"));
    }
    return failures;
}

struct Foreseen {
    std::string name;
    // What the database holds, before the shop is set up.
    std::function<void(const TestDatabase&)> database;
    // What the shop's definition says.
    std::function<void(ConnectionSection&)> definition;
    int profile = CLIENT_PROFILE_FIREBIRD3;
    std::string item;
    std::vector<std::string> words;
    int runExitCode = 1;
};

void PrintTo(const Foreseen& foreseen, std::ostream* out)
{
    *out << foreseen.name;
}

class CheckForesightTest : public ::testing::TestWithParam<Foreseen> {};

TEST_P(CheckForesightTest, CheckSaysWhatTheRunThenMeets)
{
    const Foreseen& foreseen = GetParam();
    TestDatabase database;
    if (foreseen.database)
        foreseen.database(database);
    CliShop shop(database.Path(), foreseen.definition);
    UseProfile(shop, foreseen.profile);
    const TriggerCatalog before = ReadTriggerCatalog(database.Path());

    const CliResult check = shop.Run({"check", "--json"});

    EXPECT_EQ(check.exitCode, 1) << check.out << check.err;
    const json report = ParsedReport(check);
    EXPECT_EQ(report.at("can_run"), false);
    const auto failures = Failures(report);
    ASSERT_EQ(failures.size(), 1u) << report.dump(2);
    EXPECT_EQ(failures[0].first, foreseen.item);
    for (const std::string& words : foreseen.words)
        EXPECT_NE(failures[0].second.find(words), std::string::npos) << words << "\n" << failures[0].second;
    for (const std::string& statement : shop.Statements())
        EXPECT_TRUE(statement.starts_with("SELECT")) << statement;
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), before), "");

    // The run that check warned of fails.
    const CliResult run = shop.Run({"run", "--backup", "run.sql"});
    EXPECT_EQ(run.exitCode, foreseen.runExitCode) << run.out << run.err;
}

// The catalog's text of one trigger replaced, in UTF-8.
std::function<void(const TestDatabase&)> Source(const std::string& trigger, const std::string& body)
{
    return [=](const TestDatabase& database) {
        ExecuteInUtf8(database.Path(), {"ALTER TRIGGER " + trigger + " AS\n" + body});
    };
}

// A source of at least `bytes` bytes, with a comment to make it long.
std::string LongBody(std::size_t bytes)
{
    std::string body = "BEGIN\n";
    while (body.size() < bytes)
        body += "  /* " + std::string(72, 'x') + " */\n";
    return body + "END";
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CheckForesightTest,
    ::testing::Values(
        // The user may log in and read, and may not drop: the server refuses
        // the first drop.
        Foreseen{
            "AUserWhoMayNotDrop",
            {},
            [](ConnectionSection& section) { section.Set("User_Name", "CLERK"); },
            CLIENT_PROFILE_FIREBIRD3,
            "rights",
            {"CLERK may not drop the triggers of tables ", "GRANT ALTER ANY TABLE TO CLERK", "Log in as one of them"}},
        Foreseen{"AReadOnlyDatabase",
                 [](const TestDatabase& database) { database.MakeReadOnly(); },
                 {},
                 CLIENT_PROFILE_FIREBIRD3,
                 "read-only",
                 {"the database is read-only", "gfix -mode read_write"}},
        Foreseen{
            "ATriggerWithoutStoredSource",
            [](const TestDatabase& database) {
                database.Execute(
                    "UPDATE RDB$TRIGGERS SET RDB$TRIGGER_SOURCE = NULL WHERE RDB$TRIGGER_NAME = 'PRODWAITTRIGGER2'");
            },
            {},
            CLIENT_PROFILE_FIREBIRD3,
            "trigger",
            {"Trigger PRODWAITTRIGGER2 on table PRODUCT has no stored source text", "run with --allow-unrecoverable"},
            3},
        // Firebird 2.5's client and server take no statement over 64 KB.
        Foreseen{"ASourceTooLongForTheServersRestore",
                 Source("REC_MASTERTRIGGER2", LongBody(70000)),
                 {},
                 CLIENT_PROFILE_FIREBIRD25,
                 "trigger",
                 {"The CREATE TRIGGER statement of trigger REC_MASTERTRIGGER2 on table REC_MASTER takes",
                  "(65535 bytes)", "run with --allow-unrecoverable to drop it all the same"},
                 3},
        // InterBase has no triggers on several events.
        Foreseen{
            "SeveralEventsOnAServerWithoutThem",
            [](const TestDatabase& database) {
                database.Execute("ALTER TRIGGER REC_MASTERTRIGGER2 AFTER INSERT OR UPDATE");
            },
            {},
            CLIENT_PROFILE_INTERBASE6,
            "trigger",
            {"Trigger REC_MASTERTRIGGER2 on table REC_MASTER fires on several events", "run with --split-multi-event"},
            3},
        // A Cyrillic comment, which WIN1252 cannot hold.
        Foreseen{"ATextTheServerCharSetCannotHold",
                 Source("INSTORAGE_SUBWTSTORY1", "BEGIN\n  /* \xD0\x9F\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD1\x80\xD0\xBA"
                                                 "\xD0\xB0 */\nEND"),
                 [](ConnectionSection& section) { section.Set("ServerCharSet", "WIN1252"); },
                 CLIENT_PROFILE_FIREBIRD3,
                 "character set",
                 {"the connection's character set WIN1252 (ServerCharSet) cannot hold a character of the source or "
                  "description of INSTORAGE_SUBWTSTORY1 on table INSTORAGE_SUB",
                  "set ServerCharSet to the character set the triggers were written in"}}),
    [](const auto& info) { return info.param.name; });

// Fills the file system of `folder` up to `left` bytes of room.
void FillUpTo(const std::filesystem::path& folder, std::uint64_t left)
{
    struct statvfs space {};
    ASSERT_EQ(statvfs(folder.c_str(), &space), 0);
    const std::uint64_t free = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
    ASSERT_GT(free, left);
    std::ofstream filler(folder / "filler", std::ios::binary);
    filler << std::string(free - left, '\0');
}

// The demo shop's backup takes some 26 KB; with 8 KB of room left, a run
// would leave a backup cut short and stop at the first write that fails.
TEST(CheckRoomTest, ABackupFolderWithoutRoomForTheBackupFails)
{
    TestDatabase database;
    CliShop shop(database.Path());
    const ScopedTmpfs fileSystem(shop.Folder(), "1m");
    if (!fileSystem.Failure().empty())
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs: " << fileSystem.Failure();

    const CliResult roomy = shop.Run({"check", "--json"});
    EXPECT_EQ(roomy.exitCode, 0) << roomy.out;
    EXPECT_TRUE(Failures(ParsedReport(roomy)).empty());

    FillUpTo(shop.Folder(), 8 * 1024);
    const CliResult check = shop.Run({"check", "--json"});

    EXPECT_EQ(check.exitCode, 1) << check.out;
    const auto failures = Failures(ParsedReport(check));
    ASSERT_EQ(failures.size(), 1u) << check.out;
    EXPECT_EQ(failures[0].first, "backup");
    EXPECT_TRUE(failures[0].second.starts_with("the backup of the listed triggers present takes about 26 KB, and the "
                                               "file system of the current folder has "))
        << failures[0].second;
    EXPECT_NE(failures[0].second.find("free room there"), std::string::npos) << failures[0].second;

    const CliResult run = shop.Run({"run", "--backup", "run.sql"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
}

// The size check says is what the backup then takes.
TEST(CheckRoomTest, TheBackupsSizeIsWhatARunWrites)
{
    TestDatabase database;
    ApplyHardCases(database.Path());
    CliShop shop(database.Path());

    const CliResult check = shop.Run({"check", "--json"});
    ASSERT_EQ(check.exitCode, 0) << check.out;
    const json report = ParsedReport(check);
    std::string text;
    for (const json& finding : report.at("findings")) {
        if (finding.at("item") == "backup")
            text = finding.at("text").get<std::string>();
    }
    const CliResult run = shop.Run({"run", "--backup", "run.sql"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::uintmax_t bytes = std::filesystem::file_size(shop.Folder() / "run.sql");
    const std::string size =
        bytes < 1024 * 1024 ? std::to_string((bytes + 1023) / 1024) + " KB" : std::to_string(bytes) + " bytes";
    EXPECT_NE(text.find("it takes about " + size + ","), std::string::npos) << text << "\n" << bytes;
}

}  // namespace
