// The driver over each client profile: the API surface of one client
// generation, with its server generation's answers, in front of the real
// database. It loads with that generation's exports alone, tells the
// generation of the client and of the server, sends only the parameter items
// that client knows, words failures through whichever message call there is,
// cancels only where the client can, and passes on the server's refusal of
// a statement it lacked with the server's own text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "tests/driver/DriverFixture.h"
#include "tests/support/ProfileLibrary.h"

using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace {

// What the driver must make of each profile.
struct Expected {
    std::string profile;
    std::string clientGeneration;
    bool canCancel;
    std::string serverGeneration;
    int odsMajor;
    int odsMinor;
};

// clang-format off
const Expected kExpected[] = {
    {"interbase6",    "InterBase 6.x or Firebird 1.0", false, "InterBase 6.0", 10, 0},
    {"interbase2007", "InterBase 8.0",                 false, "InterBase 8.0", 12, 0},
    {"firebird15",    "Firebird 1.5",                  false, "Firebird 1.5",  10, 1},
    {"firebird21",    "Firebird 2.1",                  false, "Firebird 2.1",  11, 1},
    {"firebird25",    "Firebird 2.5",                  true,  "Firebird 2.5",  11, 2},
    {"firebird3",     "Firebird 3.0",                  true,  "Firebird 3.0",  12, 0},
};
// clang-format on

const Expected& ExpectedOf(const ClientProfile& profile)
{
    for (const Expected& expected : kExpected) {
        if (expected.profile == profile.name) {
            return expected;
        }
    }
    throw std::logic_error(std::string("no expectation for ") + profile.name);
}

class ClientProfileTest : public DriverTest, public ::testing::WithParamInterface<const ClientProfile*> {
protected:
    const ClientProfile& Profile() const { return *GetParam(); }
    TestDriver profileDriver_{ProfileLibraryPath(*GetParam())};
};

// The calls a profile's library exports, looked up by name in the library
// alone, as the driver looks them up.
TEST_P(ClientProfileTest, ExportsExactlyItsGenerationsCalls)
{
    void* library = dlopen(ProfileLibraryPath(Profile()).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const std::string name = Profile().name;
    const bool interbase6 = name == "interbase6";
    const bool before20 = interbase6 || name == "interbase2007" || name == "firebird15";
    const bool before25 = before20 || name == "firebird21";
    const struct {
        const char* call;
        bool exported;
    } calls[] = {
        {"isc_attach_database", true},
        {"isc_interprete", true},
        {"isc_database_info", true},
        {"fb_interpret", !before20},
        {"isc_get_client_version", !interbase6},
        {"fb_cancel_operation", !before25},
    };
    for (const auto& c : calls) {
        EXPECT_EQ(dlsym(library, c.call) != nullptr, c.exported) << c.call;
    }
    dlclose(library);
}

TEST_P(ClientProfileTest, ClientAndServerAreToldAsThatGeneration)
{
    const Expected& expected = ExpectedOf(Profile());
    const DbxClientInfo client = profileDriver_.ClientInfo();
    EXPECT_STREQ(client.generation.name, expected.clientGeneration.c_str());
    EXPECT_EQ(client.canCancel != 0, expected.canCancel);
    EXPECT_THAT(client.path, EndsWith(ProfileLibraryName(Profile())));
    if (Profile().clientVersion) {
        EXPECT_STREQ(client.versionText, Profile().clientVersion);
    }
    if (std::string(Profile().name) == "interbase2007") {
        EXPECT_THAT(client.versionText, HasSubstr("InterBase"));
    }

    TestConnection connection(profileDriver_);
    connection.Open(Database());
    const DbxDatabaseInfo server = connection.DatabaseInfo();
    EXPECT_STREQ(server.serverGeneration.name, expected.serverGeneration.c_str());
    EXPECT_EQ(server.odsMajor, expected.odsMajor);
    EXPECT_EQ(server.odsMinor, expected.odsMinor);
    EXPECT_EQ(server.sqlDialect, 3);
    EXPECT_GT(server.pageSize, 0);
    EXPECT_EQ(connection.Api().cancelOperation(connection.Get()) == DBX_NOT_SUPPORTED, !expected.canCancel);
}

// A profile ends the test program when an item its client does not know
// arrives: the attach succeeding, with every option that becomes an item
// set, shows that the driver sent none.
TEST_P(ClientProfileTest, TheRemovalsStatementsRunWithOnlyTheItemsTheClientKnows)
{
    for (const std::string user : {"JOE", "SYSDBA"}) {
        TestConnection connection(profileDriver_);
        if (user == "JOE") {
            connection.SetOption(DBX_OPT_ROLE_NAME, 0, "CLERK");
        }
        connection.SetOption(DBX_OPT_SERVER_CHARSET, 0, "WIN1252");
        connection.SetOption(DBX_OPT_CONNECTION_TIMEOUT, 5);
        connection.SetOption(DBX_OPT_SQL_DIALECT, 3);
        connection.Open(Database(), user);
        if (user == "JOE") {
            EXPECT_EQ(connection.Scalar("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE"), "CLERK");
            continue;
        }
        EXPECT_EQ(connection.Query(kProbe).size(), 1u);
        TestStatement drop = connection.Prepare("DROP TRIGGER PRODWAITTRIGGER1");
        drop.Execute();
        drop.Free();
        EXPECT_TRUE(connection.Query(kProbe).empty());
    }
}

TEST_P(ClientProfileTest, FailuresAreWordedAsTheInstalledClientWordsThem)
{
    const std::string missing = (database_.Directory() / "MISSING.FDB").string();
    const std::string statement = "SELECT NO_SUCH_COLUMN FROM PRODUCT";
    std::vector<std::string> words[2];
    int row = 0;
    for (const TestDriver* driver : {&plainDriver_, &profileDriver_}) {
        TestConnection connection(*driver);
        EXPECT_EQ(connection.Connect(missing), DBX_ERROR);
        words[row].push_back(connection.LastError());
        connection.Open(Database());
        DbxStatement* refused = nullptr;
        EXPECT_EQ(connection.TryPrepare(statement, &refused), DBX_ERROR);
        words[row].push_back(connection.LastError());
        ++row;
    }
    EXPECT_THAT(words[1][0], HasSubstr("MISSING.FDB\"\nError while trying to open file"));
    EXPECT_EQ(words[1], words[0]);
}

// The statements a server generation lacked are refused as that server
// refused them; what it had goes through to the real database.
TEST_P(ClientProfileTest, StatementsItsServerLackedAreRefusedWithTheServersError)
{
    const std::string name = Profile().name;
    const bool interbase = name == "interbase6" || name == "interbase2007";
    const bool before20 = interbase || name == "firebird15";
    const struct {
        std::string sql;
        bool refused;
        std::string token;  // "Token unknown - line 1, column N\n<token>"
    } cases[] = {
        {"EXECUTE BLOCK AS BEGIN END", before20, "line 1, column 9\nBLOCK"},
        {"  comment on trigger PRODWAITTRIGGER1 IS 'x'", before20, "line 1, column 3\ncomment"},
        {"CREATE TRIGGER T_MULTI FOR PRODUCT ACTIVE BEFORE INSERT\n  OR UPDATE POSITION 0\nAS BEGIN END", interbase,
         "line 2, column 3\nOR"},
        {"CREATE TRIGGER T_ONE FOR PRODUCT ACTIVE BEFORE INSERT POSITION 0\nAS BEGIN END", false, ""},
        {"EXECUTE PROCEDURE NO_SUCH_PROCEDURE", false, ""},
    };
    TestConnection connection(profileDriver_);
    connection.Open(Database());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        DbxStatement* statement = nullptr;
        const DbxResult result = connection.TryPrepare(c.sql, &statement);
        if (c.refused) {
            EXPECT_EQ(result, DBX_ERROR);
            EXPECT_EQ(connection.LastError(), "Dynamic SQL Error\nSQL error code = -104\nToken unknown - " + c.token);
        } else if (result == DBX_OK) {
            connection.Api().freeStatement(statement);
        } else {
            // Refused by the real database for a reason of its own.
            EXPECT_THAT(connection.LastError(), ::testing::Not(HasSubstr("Token unknown"))) << connection.LastError();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, ClientProfileTest, ::testing::ValuesIn(ClientProfiles()),
                         [](const ::testing::TestParamInfo<const ClientProfile*>& info) {
                             return ProfileTestName(info.param);
                         });

// What ends the test program: an item above the shared numbers on an
// InterBase client, or Firebird 2.5's UTF-8 file name on an older Firebird
// client. The buffers hold a user name and then that item.
TEST(ClientProfileItemsTest, AnItemTheClientDoesNotKnowEndsTheTestProgram)
{
    const std::string user = std::string("\x01\x1C\x05SYSDB", 8);
    const std::string utf8Name = user + std::string("\x4D\x00", 2);
    const std::string archive = user + std::string("\x44\x00", 2);  // 68, the first above the shared numbers
    const ClientProfile* interbase2007 = ClientProfileNumbered(CLIENT_PROFILE_INTERBASE2007);
    const ClientProfile* firebird21 = ClientProfileNumbered(CLIENT_PROFILE_FIREBIRD21);
    const ClientProfile* firebird25 = ClientProfileNumbered(CLIENT_PROFILE_FIREBIRD25);
    EXPECT_DEATH(ProfileCheckAttachItems(interbase2007, archive.data(), archive.size()),
                 "client profile interbase2007: the attachment's parameters hold item 68");
    EXPECT_DEATH(ProfileCheckAttachItems(firebird21, utf8Name.data(), utf8Name.size()), "item 77");
    ProfileCheckAttachItems(firebird21, archive.data(), archive.size());
    ProfileCheckAttachItems(firebird25, utf8Name.data(), utf8Name.size());
    ProfileCheckAttachItems(interbase2007, user.data(), user.size());
}

}  // namespace
