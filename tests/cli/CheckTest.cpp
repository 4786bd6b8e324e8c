// emptytrigger-cli check: everything in order on a shop's setup, and for
// each thing that stops a run, a failing finding that says which in a
// technician's words. It never changes anything.
#include "tests/cli/CliShop.h"
#include "tests/cli/OtherProcessorLibrary.h"
#include "tests/cli/TriggerCatalog.h"
#include "tests/fixtures/FirebirdAttachment.h"
#include "tests/fixtures/LoopbackPort.h"
#include "tests/fixtures/ServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/support/ProfileLibrary.h"

#include <gtest/gtest.h>

namespace {

using json = nlohmann::json;

// The findings' items and marks, in order.
std::vector<std::pair<std::string, std::string>> Marks(const json& report)
{
    // `at` throws when a key is absent, so a report without findings, or a finding without an item
    // or mark, ends the calling test as failed instead of giving a short list.
    std::vector<std::pair<std::string, std::string>> marks;
    for (const json& finding : report.at("findings"))
        marks.emplace_back(finding.at("item"), finding.at("mark"));
    return marks;
}

// The first failing finding: its item and text.
std::pair<std::string, std::string> FirstFailure(const json& report)
{
    // Report order decides which failure is returned, so a cause that makes several findings fail
    // is judged by the earliest one alone.
    for (const json& finding : report.at("findings")) {
        if (finding.at("mark") == "fail")
            return {finding.at("item"), finding.at("text")};
    }
    // With no failing finding the pair holds two empty strings, so a caller's comparison with an
    // expected item fails with a readable message.
    return {};
}

TEST(CheckTest, PassesOnAShopsSetupAndChangesNothing)
{
    TestDatabase database;
    // The snapshot is taken before the shop is set up, so the comparison further down would also
    // show a change made by the setup, not just one made by check.
    const TriggerCatalog before = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());

    const CliResult result = shop.Run({"check", "--json"});

    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    const json report = ParsedReport(result);
    // The whole list is compared, so both the set of findings and their order are pinned: a
    // finding added, renamed or moved in check needs the same change here.
    EXPECT_EQ(Marks(report), (std::vector<std::pair<std::string, std::string>>{{"connections", "ok"},
                                                                               {"drivers", "ok"},
                                                                               {"definition", "ok"},
                                                                               {"driver", "ok"},
                                                                               {"client", "ok"},
                                                                               {"database", "ok"},
                                                                               {"attachments", "ok"},
                                                                               {"triggers", "ok"},
                                                                               {"rights", "ok"},
                                                                               {"backup", "ok"}}));
    EXPECT_EQ(report.at("can_run"), true);
    // The cause key belongs to a failed check; the silent server test below expects it to be
    // filled.
    EXPECT_FALSE(report.contains("cause"));
    const std::string text = report.dump();
    // The phrases are searched in the dumped JSON, where double quotes and backslashes appear
    // escaped; a phrase added here has to avoid them or be written in its escaped form.
    for (const char* part : {"registry value 'Connection Registry File'", "librecordingclient.so (64-bit)",
                             "Firebird 3.0", "dialect 3 (the definition's: 3)", "read-write",
                             "108 of the 108 listed triggers", "SYSDBA may drop the triggers of the 43 tables",
                             "a backup can be written in the current folder (it takes about 26 KB"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // Only reads, each in a read-only transaction, and nothing changed.
    for (const std::string& statement : shop.Statements())
        EXPECT_TRUE(statement.starts_with("SELECT")) << statement;
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), before), "");
    // Check reports that a backup can be written, yet must not leave one behind itself.
    EXPECT_TRUE(shop.Backups().empty());

    // The same check without --json prints lines for a reader. Just the start and the closing
    // sentence are pinned, leaving the wording between them free to change.
    const CliResult table = shop.Run({"check"});
    EXPECT_EQ(table.exitCode, 0);
    EXPECT_TRUE(table.out.starts_with("ok    connections  ")) << table.out;
    EXPECT_TRUE(table.out.ends_with("A run can go ahead.\n")) << table.out;
}

// One way to break a working shop, with the item and a part of the text expected in the first
// failing finding. The name becomes part of the test's name, so GoogleTest needs it to be unique
// and free of spaces and punctuation.
struct Trouble {
    std::string name;
    // Receives the shop already set up, plus the path of its database for causes that derive
    // another connection from it.
    std::function<void(CliShop&, const std::string& database)> cause;
    std::string item;
    std::string words;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Trouble; without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Trouble& trouble, std::ostream* out)
{
    *out << trouble.name;
}

class CheckTroubleTest : public ::testing::TestWithParam<Trouble> {};

TEST_P(CheckTroubleTest, FirstFailingFindingSaysWhy)
{
    TestDatabase database;
    CliShop shop(database.Path());
    // The cause has to come after the shop is constructed and before check runs: it overwrites
    // files the setup has written, and check then reads the broken ones.
    GetParam().cause(shop, database.Path());

    const CliResult result = shop.Run({"check", "--json"});

    EXPECT_EQ(result.exitCode, 1) << result.out;
    const auto [item, text] = FirstFailure(ParsedReport(result));
    EXPECT_EQ(item, GetParam().item) << text;
    EXPECT_NE(text.find(GetParam().words), std::string::npos) << text;
}

// The lambda at the end takes each case's name as the suffix, giving for example
// Causes/CheckTroubleTest.FirstFailingFindingSaysWhy/MissingClient, which can be used to filter
// for a single case.
INSTANTIATE_TEST_SUITE_P(
    Causes, CheckTroubleTest,
    ::testing::Values(Trouble{"MissingDefinitionFile",
                              [](CliShop& shop, const std::string&) {
                                  // Only the connections path is wrong. The drivers path stays the
                                  // shop's own, so the failure must be reported under connections.
                                  shop.Files().WriteRegistry(IniFiles::RegistryText("/nowhere/dbxconnections.ini",
                                                                                    shop.Files().DriversPath()));
                              },
                              "connections", "file not found: /nowhere/dbxconnections.ini"},
                      Trouble{"MissingClient",
                              [](CliShop& shop, const std::string&) {
                                  shop.Files().WriteDrivers(DriverSection("libdbexpint.so", "libnosuchclient.so"));
                              },
                              "client", "the client library libnosuchclient.so was not found"},
                      Trouble{"ClientOfTheOtherProcessor",
                              [](CliShop& shop, const std::string&) {
                                  // The library does exist, in the shop's own folder, so check has
                                  // to tell a wrong processor from a missing file. The expected
                                  // text names a 64-bit EmptyTrigger, so this case presumes a
                                  // 64-bit build.
                                  const std::filesystem::path library = shop.Folder() / "libfbclient32.so";
                                  WriteOtherProcessorLibrary(library);
                                  shop.Files().WriteDrivers(DriverSection("libdbexpint.so", library.string()));
                              },
                              "client", "is a 32-bit library; this is the 64-bit EmptyTrigger"},
                      Trouble{"MissingDatabase",
                              [](CliShop& shop, const std::string& database) {
                                  // The real database stays where it is; the definition points
                                  // beside it, so that a path ending in shop.fdb would become
                                  // shop.fdb.gone.
                                  shop.Files().WriteConnections(ConnectionSection(database + ".gone").Text());
                              },
                              "database", "the database file was not found"}),
    [](const auto& info) { return info.param.name; });

// A plain TEST takes no parameter and does not use the fixture class above. It is listed under
// CheckTroubleTest, while the parameterized cases are listed under Causes/CheckTroubleTest.
TEST(CheckTroubleTest, SilentServerIsNamedAfterTheConnectTimeout)
{
    TestDatabase database;
    SilentPort silent;
    CliShop shop("127.0.0.1/" + std::to_string(silent.Port()) + ":" + database.Path(),
                 [](ConnectionSection& section) { section.Set("Connection Timeout", "2"); });

    const CliResult result = shop.Run({"check", "--json"});

    EXPECT_EQ(result.exitCode, 1);
    const json report = ParsedReport(result);
    const auto [item, text] = FirstFailure(report);
    EXPECT_EQ(item, "database");
    EXPECT_NE(text.find("did not answer within the connect timeout (2 seconds)"), std::string::npos) << text;
    // What the Firebird 3 client's codes say: it took the connection and
    // did not answer, once the timeout was up.
    EXPECT_EQ(report.at("cause"), "connection_rejected");
}

TEST(CheckServerTest, WrongPasswordIsNamedAndNeverShown)
{
    const auto settings = ServerSettings::Load();
    // ASSERT leaves the test here, before the settings are dereferenced below.
    ASSERT_TRUE(settings) << "the loopback server did not start";
    ServerDatabase database(*settings);
    // The user name is the real owner's, so the password is the one wrong part of this login.
    CliShop shop(database.DatabaseString(), [&](ConnectionSection& section) {
        section.Set("User_Name", settings->owner).Set("Password", "wrong-password");
    });

    const CliResult refused = shop.Run({"check", "--json"});
    EXPECT_EQ(refused.exitCode, 1);
    const auto [item, text] = FirstFailure(ParsedReport(refused));
    EXPECT_EQ(item, "database");
    EXPECT_NE(text.find("wrong user name or password"), std::string::npos) << text;

    // The definition still holds the wrong password, so this run passes only if the environment
    // variable takes precedence over it.
    const CliResult passes = shop.Run({"check"}, {{"EMPTYTRIGGER_PASSWORD", settings->ownerPassword}});
    EXPECT_EQ(passes.exitCode, 0) << passes.out;
    EXPECT_NE(passes.out.find("password from EMPTYTRIGGER_PASSWORD"), std::string::npos) << passes.out;
    // Both output streams of both runs are searched for both passwords, so a leak through an error
    // message is caught as well as one through a finding.
    for (const std::string& output : {refused.out, refused.err, passes.out, passes.err}) {
        EXPECT_EQ(output.find("wrong-password"), std::string::npos);
        EXPECT_EQ(output.find(settings->ownerPassword), std::string::npos);
    }
}

// Another program attached to the shop's database is a warning, not a
// failure: check names who it is, and a run may still go ahead.
TEST(CheckServerTest, OtherAttachmentsAreAWarningThatNamesThem)
{
    const auto settings = ServerSettings::Load();
    ASSERT_TRUE(settings) << "the loopback server did not start";
    ServerDatabase database(*settings);
    // Stays attached until the test ends, because check must meet it while running; closing it
    // earlier would leave nothing to warn about.
    const FirebirdAttachment till(database.DatabaseString(), settings->owner, settings->ownerPassword);
    CliShop shop(database.DatabaseString(), OwnerLogin(*settings));

    const CliResult result = shop.Run({"check", "--json"});

    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    const json report = ParsedReport(result);
    const auto [mark, text] = FindingOf(report, "attachments");
    EXPECT_EQ(mark, "warn");
    // The count is exactly one, so check must leave its own attachment out of it.
    EXPECT_TRUE(text.starts_with("1 other attachment (")) << text;
    EXPECT_NE(text.find("127.0.0.1"), std::string::npos) << text;
    EXPECT_NE(text.find("cli_tests"), std::string::npos) << text;  // the program attached
    EXPECT_EQ(report.at("can_run"), true);
}

// A refused login with a password beyond ASCII, through a client before
// Firebird 2.5, names the likely cause: such a client hands the password over
// in the system's code page, not in UTF-8.
TEST(CheckServerTest, AnOldClientRefusedAPasswordBeyondAsciiIsNamedAsTheCause)
{
    const auto settings = ServerSettings::Load();
    ASSERT_TRUE(settings) << "the loopback server did not start";
    ServerDatabase database(*settings);
    CliShop shop(database.DatabaseString(), [&](ConnectionSection& section) {
        section.Set("User_Name", settings->owner).Set("Password", "Gr\u00fc\u00dfe");  // in UTF-8
    });
    // Replaces the shop's driver settings before the run, so that check loads the client library
    // of the Firebird 2.1 profile; the version in the expected text follows from this choice.
    shop.Files().WriteDrivers(
        DriverSection("libdbexpint.so", ProfileLibraryName(*ClientProfileNumbered(CLIENT_PROFILE_FIREBIRD21))));

    const CliResult result = shop.Run({"check", "--json"});

    EXPECT_EQ(result.exitCode, 1);
    const auto [item, text] = FirstFailure(ParsedReport(result));
    EXPECT_EQ(item, "database");
    EXPECT_NE(text.find("the password has letters beyond ASCII, which this client (Firebird 2.1)"), std::string::npos)
        << text;
}

}  // namespace

namespace {

// A listed trigger with text beyond ASCII in a database without a character
// set: without a ServerCharSet a restore would bring that text back in
// UTF-8, whatever code page it was written in, and check warns; with one,
// it does not. A run can go ahead either way.
TEST(CheckTest, WarnsOfTextBeyondAsciiInADatabaseWithoutACharacterSet)
{
    // Each pass builds a fresh database and shop, so the two settings cannot influence each other.
    for (const std::string serverCharSet : {"", "WIN1252"}) {
        SCOPED_TRACE("ServerCharSet=" + serverCharSet);
        TestDatabase database;
        // The two escaped bytes are é in UTF-8. A hex escape swallows any hex digits that follow
        // it, so the space after \xA9 also ends the escape.
        ExecuteInUtf8(database.Path(), {"ALTER TRIGGER REC_MASTERTRIGGER2 AS BEGIN /* caf\xC3\xA9 */ END"});
        CliShop shop(database.Path(), [&](ConnectionSection& section) { section.Set("ServerCharSet", serverCharSet); });

        const CliResult result = shop.Run({"check", "--json"});

        EXPECT_EQ(result.exitCode, 0) << result.out;
        const json report = ParsedReport(result);
        const auto marks = Marks(report);
        // Item and mark are matched together, so a character set finding with another mark does
        // not count as a warning.
        const bool warned = std::find(marks.begin(), marks.end(),
                                      std::pair<std::string, std::string>{"character set", "warn"}) != marks.end();
        EXPECT_EQ(warned, serverCharSet.empty()) << report.dump();
    }
}

}  // namespace
