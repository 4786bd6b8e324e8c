// emptytrigger-cli check before the database answers: a failed connect named
// by the client's status codes (never its text), in the finding and as the
// JSON's "cause"; a library that cannot load for want of another; a client
// that does not keep the connect timeout; and where the password comes
// from, a password file included.
#include "tests/cli/CliShop.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/LoopbackPort.h"
#include "tests/fixtures/ServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/support/ProfileLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using json = nlohmann::json;

struct FailedConnect {
    std::string name;
    // The Database, from the test database's path.
    std::function<std::string(const std::string& path)> database;
    int profile = CLIENT_PROFILE_FIREBIRD3;
    // The status code the client's isc_attach_database fails with, alone;
    // none for a real failure.
    std::string fault;
    std::string cause;
    // Each in the database finding; "<path>" stands for the database's path.
    std::vector<std::string> words;
};

void PrintTo(const FailedConnect& failed, std::ostream* out)
{
    *out << failed.name;
}

class CheckConnectCauseTest : public ::testing::TestWithParam<FailedConnect> {};

TEST_P(CheckConnectCauseTest, TheFindingSaysWhatTheCodesSayAndWhatToDo)
{
    const FailedConnect& failed = GetParam();
    TestDatabase database;
    const std::string databaseString = failed.database(database.Path());
    CliShop shop(databaseString, [](ConnectionSection& section) { section.Set("Connection Timeout", "5"); });
    UseProfile(shop, failed.profile);
    EnvironmentChanges environment;
    if (!failed.fault.empty())
        environment["EMPTYTRIGGER_FAULT"] = "isc_attach_database:1:" + failed.fault;

    const CliResult result = shop.Run({"check", "--json"}, environment);

    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    const json report = ParsedReport(result);
    EXPECT_EQ(report.at("cause"), failed.cause);
    const auto [mark, text] = FindingOf(report, "database");
    EXPECT_EQ(mark, "fail");
    for (std::string words : failed.words) {
        if (const std::size_t at = words.find("<path>"); at != std::string::npos)
            words.replace(at, 6, database.Path());
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CheckConnectCauseTest,
    ::testing::Values(
        // As the installed client gives them.
        FailedConnect{
            "NothingListens",
            [](const std::string& path) { return "127.0.0.1/" + std::to_string(FreeLoopbackPort()) + ":" + path; },
            CLIENT_PROFILE_FIREBIRD3,
            "",
            "no_server",
            {"nothing takes the connection at 127.0.0.1/", ": no server runs there, or a firewall refuses"}},
        FailedConnect{"UnknownHost",
                      [](const std::string& path) { return "emptytrigger-no-such-host.invalid:" + path; },
                      CLIENT_PROFILE_FIREBIRD3,
                      "",
                      "host_not_found",
                      {"the host name in emptytrigger-no-such-host.invalid could not be looked up"}},
        // A Firebird client looks the host and the service up in one.
        FailedConnect{"UnknownServiceName",
                      [](const std::string& path) { return "127.0.0.1/emptytrigger_no_such_service:" + path; },
                      CLIENT_PROFILE_FIREBIRD3,
                      "",
                      "host_not_found",
                      {"the host name or the service name \"emptytrigger_no_such_service\"",
                       "add the line \"emptytrigger_no_such_service 3050/tcp\"", "/etc/services"}},
        FailedConnect{"MissingDatabase",
                      [](const std::string& path) { return path + ".gone"; },
                      CLIENT_PROFILE_FIREBIRD3,
                      "",
                      "database_not_found",
                      {"the database file was not found or cannot be opened: <path>.gone"}},
        // As clients and servers that no test here runs give them.
        // InterBase's client takes the port for a service name
        // ("Undefined service 3274/tcp").
        FailedConnect{"PortTakenForAServiceName",
                      [](const std::string& path) { return "127.0.0.1/3274:" + path; },
                      CLIENT_PROFILE_INTERBASE2007,
                      "335544705",
                      "service_unknown",
                      {"takes \"3274\" after the \"/\" for the name of a service, not for a port number",
                       "the services file /etc/services names no such service",
                       "add the line \"fb_3274 3274/tcp\" to that file and write the Database as "
                       "\"127.0.0.1/fb_3274:<path>\""}},
        FailedConnect{"DefaultPortTakenForAServiceName",
                      [](const std::string& path) { return "127.0.0.1/3050:" + path; },
                      CLIENT_PROFILE_INTERBASE2007,
                      "335544705",
                      "service_unknown",
                      {"add the line \"gds_db 3050/tcp\" to that file if it is not there, and write the Database "
                       "as \"127.0.0.1:<path>\""}},
        // An old client's login that a Firebird 3 server refuses comes back
        // at once; a server that never answers gives the same code at the
        // end of the timeout.
        FailedConnect{"AnOldClientRefusedAtOnce",
                      [](const std::string& path) { return "127.0.0.1:" + path; },
                      CLIENT_PROFILE_FIREBIRD21,
                      "335544421",
                      "connection_rejected",
                      {"the server took the connection and refused this client (Firebird 2.1) at once",
                       "AuthServer naming Legacy_Auth", "WireCrypt = Enabled"}},
        FailedConnect{"ANewClientRefusedAtOnce",
                      [](const std::string& path) { return "127.0.0.1:" + path; },
                      CLIENT_PROFILE_FIREBIRD3,
                      "335544421",
                      "connection_rejected",
                      {"refused it at once: the program listening at that port may be no Firebird server"}},
        FailedConnect{"WireEncryption",
                      [](const std::string& path) { return "127.0.0.1:" + path; },
                      CLIENT_PROFILE_FIREBIRD3,
                      "335545065",
                      "wire_encryption",
                      {"disagree on encrypting the connection: set WireCrypt = Enabled"}},
        FailedConnect{"NoLocalProtocol",
                      [](const std::string& path) { return path; },
                      CLIENT_PROFILE_FIREBIRD3,
                      "335544375",
                      "local_protocol_unavailable",
                      {"cannot open a database without a server, and <path> names none"}}),
    [](const auto& info) { return info.param.name; });

// Clients before Firebird 2.5 (InterBase 7.1's and Firebird 1.5's, seen
// under Wine) give isc_net_connect_err without the system's number both
// for a refused port, at once, and for a server that took the connection
// and never answered, after twice the connect timeout: the time the attempt
// took tells them apart, in the text and in the JSON's cause.
TEST(CheckConnectTimeoutTest, NoConnectionAfterTheTimeoutIsNoAnswer)
{
    TestDatabase database;
    CliShop shop("127.0.0.1/3050:" + database.Path(),
                 [](ConnectionSection& section) { section.Set("Connection Timeout", "1"); });
    UseProfile(shop, CLIENT_PROFILE_FIREBIRD15);
    struct Attempt {
        std::string wait;
        std::string words;
        std::string cause;
    };
    for (const auto& [wait, words, cause] :
         {Attempt{"", "nothing takes the connection at 127.0.0.1/3050", "no_server"},
          Attempt{"sleep 4", "nothing answered at 127.0.0.1/3050 within the connect timeout (1 second)",
                  "server_silent"}}) {
        SCOPED_TRACE(words);
        EnvironmentChanges environment = {{"EMPTYTRIGGER_FAULT", "isc_attach_database:1:335544722"}};
        if (!wait.empty())
            environment["EMPTYTRIGGER_ACTION"] = "isc_attach_database:1:" + wait;

        const CliResult result = shop.Run({"check", "--json"}, environment);

        EXPECT_EQ(result.exitCode, 1);
        const json report = ParsedReport(result);
        EXPECT_EQ(report.at("cause"), cause);
        const auto [mark, text] = FindingOf(report, "database");
        EXPECT_TRUE(text.starts_with(words)) << text;
    }
}

// A library that is there but needs one that is nowhere the system looks:
// check and the command line name the missing one, for the client library
// and for the driver library.
TEST(CheckLibraryTest, ALibraryThatNeedsAMissingOneNamesIt)
{
    TestDatabase database;
    CliShop shop(database.Path());
    const std::string needs = std::filesystem::path(NEEDS_UNREACHABLE_LIBRARY_PATH).filename().string();
    const std::string missing =
        needs + " needs " + UNREACHABLE_LIBRARY + ", which is not beside it nor where the system looks for libraries";
    for (const auto& [item, drivers] :
         {std::pair<std::string, std::string>{"client",
                                              DriverSection("libdbexpint.so", NEEDS_UNREACHABLE_LIBRARY_PATH)},
          std::pair<std::string, std::string>{
              "driver", DriverSection(NEEDS_UNREACHABLE_LIBRARY_PATH, "librecordingclient.so")}}) {
        SCOPED_TRACE(item);
        shop.Files().WriteDrivers(drivers);

        const CliResult check = shop.Run({"check", "--json"});
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_EQ(FindingOf(ParsedReport(check), item), (std::pair<std::string, std::string>{"fail", missing}));

        const CliResult plan = shop.Run({"plan"});
        EXPECT_EQ(plan.exitCode, 1);
        EXPECT_EQ(plan.err, missing + "\nRun 'emptytrigger-cli check' to see why.\n");
    }
}

// A client before Firebird 3 does not end a connect that gets no answer at
// the Connection Timeout: check says how long the window may then wait,
// and when the command line gives up.
TEST(CheckConnectTimeoutTest, AClientThatDoesNotKeepTheTimeoutIsAWarning)
{
    const struct {
        int profile;
        std::string timeout;
        std::string words;  // empty: no warning
    } cases[] = {
        {CLIENT_PROFILE_FIREBIRD25, "10",
         "this client (Firebird 2.5) does not end a connect that gets no answer at the Connection Timeout (10 "
         "seconds) itself: the window may wait up to 22 seconds with it (twice the timeout and 2 seconds); the "
         "command line gives up after 15 seconds"},
        {CLIENT_PROFILE_FIREBIRD21, "", "may wait up to 62 seconds with it"},
        {CLIENT_PROFILE_FIREBIRD15, "4", "may wait up to 10 seconds with it"},
        {CLIENT_PROFILE_INTERBASE6, "",
         "may wait up to 62 seconds with it (twice the timeout and 2 seconds); the command line gives up after 35 "
         "seconds"},
        {CLIENT_PROFILE_FIREBIRD3, "10", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ClientProfileNumbered(c.profile)->name);
        TestDatabase database;
        CliShop shop(database.Path(), [&](ConnectionSection& section) {
            if (!c.timeout.empty())
                section.Set("Connection Timeout", c.timeout);
        });
        UseProfile(shop, c.profile);

        const CliResult check = shop.Run({"check", "--json"});

        EXPECT_EQ(check.exitCode, 0) << check.out;
        const auto [mark, text] = FindingOf(ParsedReport(check), "connect");
        EXPECT_EQ(mark, c.words.empty() ? "" : "warn");
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
    }
}

// A client that does not end a connect that gets no answer, here one whose
// attach does not come back while the program lives: the command line
// gives up after the Connection Timeout and 5 seconds, and the report it
// prints then says so, not that a run can go ahead.
TEST(CheckConnectTimeoutTest, AConnectTheCommandLineGivesUpOnFails)
{
    TestDatabase database;
    CliShop shop(database.Path(), [](ConnectionSection& section) { section.Set("Connection Timeout", "1"); });
    UseProfile(shop, CLIENT_PROFILE_FIREBIRD25);

    const CliResult result = shop.Run(
        {"check", "--json"},
        {{"EMPTYTRIGGER_ACTION", "isc_attach_database:1:while kill -0 $PPID 2>/dev/null; do sleep 0.1; done"}});

    EXPECT_EQ(result.exitCode, 1);
    const json report = ParsedReport(result);
    EXPECT_EQ(report.at("can_run"), false);
    EXPECT_EQ(report.at("cause"), "server_silent");
    const auto [mark, text] = FindingOf(report, "database");
    EXPECT_EQ(mark, "fail");
    EXPECT_TRUE(text.starts_with("no answer to the connect within 6 seconds (the Connection Timeout and 5 seconds), "
                                 "so the command line gave up on it"))
        << text;
    EXPECT_TRUE(result.err.starts_with("The connection was not made within 6 seconds")) << result.err;
}

// A password file that cannot be read is a wrong command line: nothing is
// touched. fleet takes none: each shop's password is its own.
TEST(CheckPasswordFileTest, AFileThatCannotBeReadIsRefusedBeforeAnythingIsTouched)
{
    TestDatabase database;
    CliShop shop(database.Path());
    std::ofstream(shop.Folder() / "empty.txt") << "\nsecret\n";
    std::filesystem::create_directory(shop.Folder() / "folder");
    const struct {
        std::string file;
        std::string err;
    } cases[] = {
        {"missing.txt", "Cannot read the password file 'missing.txt': there is no such file.\n"},
        {"folder", "Cannot read the password file 'folder': it is a folder.\n"},
        {"empty.txt", "The password file 'empty.txt' holds no password on its first line.\n"},
    };
    for (const auto& c : cases) {
        for (const char* command : {"check", "run", "plan"}) {
            SCOPED_TRACE(c.file + " " + command);
            const CliResult result = shop.Run({command, "--password-file", c.file});
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_EQ(result.out, "");
            EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
            EXPECT_TRUE(shop.Records().empty());
        }
    }
    std::ofstream(shop.Folder() / "password.txt") << "secret\n";
    const CliResult fleet = shop.Run({"fleet", "check", "--targets", "shops.ini", "--password-file", "password.txt"});
    EXPECT_EQ(fleet.exitCode, 2);
    EXPECT_NE(fleet.err.find("--password-file"), std::string::npos) << fleet.err;
}

// On the loopback server: the password file wins over the environment and
// the definition, and none of them is shown; without any, the client
// library takes ISC_USER and ISC_PASSWORD, and check says so.
TEST(CheckPasswordServerTest, CheckSaysWhereThePasswordComesFrom)
{
    const auto settings = ServerSettings::Load();
    ASSERT_TRUE(settings) << "the loopback server did not start";
    ServerDatabase database(*settings);
    CliShop shop(database.DatabaseString(), [&](ConnectionSection& section) {
        section.Set("User_Name", settings->owner).Set("Password", "wrong-in-definition");
    });
    // CR LF, as an editor on Windows ends the line.
    std::ofstream(shop.Folder() / "password.txt", std::ios::binary) << settings->ownerPassword << "\r\nnext line\n";
    const EnvironmentChanges wrongVariable = {
        {"EMPTYTRIGGER_PASSWORD", "wrong-in-variable"}, {"ISC_USER", std::nullopt}, {"ISC_PASSWORD", std::nullopt}};

    const CliResult fromFile = shop.Run({"check", "--password-file", "password.txt", "--json"}, wrongVariable);
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.out << fromFile.err;
    EXPECT_NE(FindingOf(ParsedReport(fromFile), "definition")
                  .second.find("password from the file password.txt (--password-file)"),
              std::string::npos)
        << fromFile.out;
    const CliResult plan = shop.Run({"plan", "--password-file", "password.txt"}, wrongVariable);
    EXPECT_EQ(plan.exitCode, 0) << plan.err;

    // No password given at all: the client library reads the environment.
    shop.Files().WriteConnections(ConnectionSection(database.DatabaseString()).Remove("User_Name").Text());
    const CliResult fromClient =
        shop.Run({"check", "--json"}, {{"ISC_USER", settings->owner}, {"ISC_PASSWORD", settings->ownerPassword}});
    EXPECT_EQ(fromClient.exitCode, 0) << fromClient.out << fromClient.err;
    const std::string definition = FindingOf(ParsedReport(fromClient), "definition").second;
    EXPECT_NE(definition.find("User_Name=(none given, so the client library takes ISC_USER: " + settings->owner + ")"),
              std::string::npos)
        << definition;
    EXPECT_NE(definition.find("password none given, so the client library takes ISC_PASSWORD from the environment"),
              std::string::npos)
        << definition;

    for (const CliResult& result : {fromFile, plan, fromClient}) {
        EXPECT_EQ(result.out.find(settings->ownerPassword), std::string::npos);
        EXPECT_EQ(result.err.find(settings->ownerPassword), std::string::npos);
    }
}

}  // namespace
