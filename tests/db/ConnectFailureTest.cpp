// Every way the connect procedure can fail, reached for real: with real
// files, the real driver library, a real library without the entry
// function, the real client library and a real embedded database. Each
// failure must leave the database as it was, must come again on the next
// press, and must give way (or not) to a repaired setting exactly as the
// connection's reading rules say: the parameter set is read once per
// program run, the driver name and the driver definitions at every attempt.
#include "tests/db/ShopFixture.h"
#include "tests/fixtures/LoopbackPort.h"
#include "tests/fixtures/NonRegularFiles.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <ibase.h>

#include <filesystem>

namespace {

using Edit = std::function<void(IniFiles& files, const std::string& database)>;

struct FailureCase {
    const char* name;
    Edit beforeStart;  // before the connection object is created
    Edit breakIt;      // after it is created, before the first press
    std::function<Failure(const IniFiles& files, const std::string& database)> expected;
    // Per press: attaches that reach the database client, and detaches
    // that give back an attachment the failed attempt had made.
    int attachments;
    int detachments;
    Edit repair;
    // The outcome of the press after the repair: nullopt for a completed run.
    std::function<std::optional<Failure>(const Failure& first)> afterRepair;
};

void WriteSection(IniFiles& files, const std::string& database, const std::function<void(ConnectionSection&)>& change)
{
    ConnectionSection section(database);
    change(section);
    files.WriteConnections(section.Text());
}

Edit SetKey(const std::string& key, const std::string& value)
{
    return [=](IniFiles& files, const std::string& database) {
        WriteSection(files, database, [&](ConnectionSection& s) { s.Set(key, value); });
    };
}

Edit RemoveKey(const std::string& key)
{
    return [=](IniFiles& files, const std::string& database) {
        WriteSection(files, database, [&](ConnectionSection& s) { s.Remove(key); });
    };
}

Edit WriteDrivers(const std::string& text)
{
    return [=](IniFiles& files, const std::string&) { files.WriteDrivers(text); };
}

const Edit kRestoreConnections = [](IniFiles& files, const std::string& database) {
    files.WriteConnections(ConnectionSection(database).Text());
};
const Edit kRestoreDrivers = WriteDrivers(RecordingDriverSection());
// Whatever stands at the connections file's path makes way for the file.
const Edit kReplaceConnections = [](IniFiles& files, const std::string& database) {
    std::filesystem::remove(files.ConnectionsPath());
    kRestoreConnections(files, database);
};
// The same for the drivers file.
const Edit kReplaceDrivers = [](IniFiles& files, const std::string& database) {
    std::filesystem::remove(files.DriversPath());
    kRestoreDrivers(files, database);
};
const Edit kRestoreRegistry = [](IniFiles& files, const std::string&) {
    files.WriteRegistry(IniFiles::RegistryText(files.ConnectionsPath(), files.DriversPath()));
};

Failure Database(const std::string& text)
{
    return {"EDatabaseError", text};
}

auto NotFound()
{
    return [](const IniFiles& files, const std::string&) {
        return Database("Driver/Connection Registry File '" + files.ConnectionsPath() + "' not found");
    };
}

auto Fixed(Failure failure)
{
    return [=](const IniFiles&, const std::string&) { return failure; };
}

auto Completes()
{
    return [](const Failure&) { return std::optional<Failure>(); };
}

// The parameter set was loaded by the failed attempt; a repaired file is
// not read again in this program run.
auto FailsAgain()
{
    return [](const Failure& first) { return std::optional<Failure>(first); };
}

const int kClosedPort = FreeLoopbackPort();

// clang-format off
const FailureCase kCases[] = {
    {"NoConnectionsFile",
     [](IniFiles& files, const std::string&) { std::filesystem::remove(files.ConnectionsPath()); }, {},
     NotFound(), 0, 0, kRestoreConnections, Completes()},
    {"ConnectionRegistryValueOfAnotherType",
     [](IniFiles& files, const std::string&) {
         files.WriteRegistry("[Software\\Borland\\DBExpress]\nConnection Registry File=REG_DWORD:1\n"
                             "Driver Registry File=REG_SZ:" + files.DriversPath() + "\n");
     },
     {}, Fixed(Database("Driver/Connection Registry File '' not found")), 0, 0,
     // The place of the connections file was fixed when the connection was created.
     kRestoreRegistry, FailsAgain()},
    // Only a regular file counts as the definitions file: whatever else
    // stands at its path is no file, and never blocks or floods the read.
    {"ConnectionsFileIsADirectory",
     [](IniFiles& files, const std::string&) {
         std::filesystem::remove(files.ConnectionsPath());
         std::filesystem::create_directory(files.ConnectionsPath());
     },
     {}, NotFound(), 0, 0, kReplaceConnections, Completes()},
    {"ConnectionsFileIsAPipe", {},
     [](IniFiles& files, const std::string&) {
         std::filesystem::remove(files.ConnectionsPath());
         MakeFifo(std::filesystem::path(files.ConnectionsPath()).parent_path(), "dbxconnections.ini");
     },
     NotFound(), 0, 0, kReplaceConnections, Completes()},
    {"ConnectionsPathIsADevice",
     [](IniFiles& files, const std::string&) {
         files.WriteRegistry(IniFiles::RegistryText("/dev/zero", files.DriversPath()));
     },
     {}, Fixed(Database("Driver/Connection Registry File '/dev/zero' not found")), 0, 0,
     // The place of the connections file was fixed when the connection was created.
     kRestoreRegistry, FailsAgain()},
    {"ConnectionsFileTooLarge", {},
     [](IniFiles& files, const std::string&) {
         std::filesystem::remove(files.ConnectionsPath());
         MakeSparseFile(std::filesystem::path(files.ConnectionsPath()).parent_path(), "dbxconnections.ini",
                        16 * 1024 * 1024 + 1);
     },
     [](const IniFiles& files, const std::string&) {
         return Failure{"EFOpenError",
                        "Cannot open file \"" + files.ConnectionsPath() + "\". The file is larger than 16 MiB"};
     },
     0, 0, kReplaceConnections, Completes()},
    {"NoSectionForTheConnection", {},
     [](IniFiles& files, const std::string&) { files.WriteConnections("[Other]\nDriverName=Interbase\n"); },
     Fixed(Database("Missing DriverName property")), 0, 0, kRestoreConnections,
     // The driver name is read afresh, but the (empty) parameter set stays.
     [](const Failure&) { return std::optional<Failure>(Database("Missing Database property")); }},
    {"SectionWithoutDriverName", {}, RemoveKey("DriverName"), Fixed(Database("Missing DriverName property")), 0, 0,
     kRestoreConnections, Completes()},
    {"DriverRegistryValueOfAnotherType", {},
     [](IniFiles& files, const std::string&) {
         files.WriteRegistry("[Software\\Borland\\DBExpress]\nConnection Registry File=REG_SZ:" +
                             files.ConnectionsPath() + "\nDriver Registry File=REG_BINARY:01\n");
     },
     Fixed({"ERegistryException", "Invalid data type for 'Driver Registry File'"}), 0, 0, kRestoreRegistry,
     Completes()},
    {"DriversFileIsAPipe", {},
     [](IniFiles& files, const std::string&) {
         std::filesystem::remove(files.DriversPath());
         MakeFifo(std::filesystem::path(files.DriversPath()).parent_path(), "dbxdrivers.ini");
     },
     Fixed(Database("SQLConnection1: DLL/Shared Library Name not Set")), 0, 0, kReplaceDrivers, Completes()},
    {"NoDriversFile", {},
     [](IniFiles& files, const std::string&) { std::filesystem::remove(files.DriversPath()); },
     Fixed(Database("SQLConnection1: DLL/Shared Library Name not Set")), 0, 0, kRestoreDrivers, Completes()},
    {"DriverSectionWithoutVendorLib", {},
     WriteDrivers("[Interbase]\nLibraryName=libdbexpint.so\nGetDriverFunc=getSQLDriverINTERBASE\n"),
     Fixed(Database("SQLConnection1: DLL/Shared Library Name not Set")), 0, 0, kRestoreDrivers, Completes()},
    {"DriverSectionWithoutGetDriverFunc", {},
     WriteDrivers(std::string("[Interbase]\nLibraryName=libdbexpint.so\nVendorLib=") + RECORDING_CLIENT_PATH +
                  "\n"),
     Fixed(Database("Unable to Find Procedure ")), 0, 0, kRestoreDrivers, Completes()},
    {"NoDatabase", {}, RemoveKey("Database"), Fixed(Database("Missing Database property")), 0, 0,
     kRestoreConnections, FailsAgain()},
    {"DriverLibraryMissing", {},
     WriteDrivers(std::string("[Interbase]\nLibraryName=libno-such-driver.so\nVendorLib=") +
                  RECORDING_CLIENT_PATH + "\nGetDriverFunc=getSQLDriverINTERBASE\n"),
     Fixed(Database("Unable to Load libno-such-driver.so")), 0, 0, kRestoreDrivers, Completes()},
    {"LibraryWithoutTheEntryFunction", {},
     WriteDrivers(std::string("[Interbase]\nLibraryName=") + RECORDING_CLIENT_PATH +
                  "\nVendorLib=libfbclient.so.2\nGetDriverFunc=getSQLDriverINTERBASE\n"),
     Fixed(Database("Unable to Find Procedure getSQLDriverINTERBASE")), 0, 0,
     // The library loaded by the failed attempt is held and searched again,
     // whatever the driver definitions now name.
     kRestoreDrivers, FailsAgain()},
    {"ClientLibraryMissing", {},
     WriteDrivers("[Interbase]\nLibraryName=libdbexpint.so\nVendorLib=libno-such-client.so\n"
                  "GetDriverFunc=getSQLDriverINTERBASE\n"),
     Fixed(Database("Unable to Load libno-such-client.so")), 0, 0, kRestoreDrivers, Completes()},
    {"DialectNotAnInteger", {}, SetKey("SQLDialect", "three"),
     Fixed({"EConvertError", "'three' is not a valid integer value"}), 0, 0, kRestoreConnections, FailsAgain()},
    {"BlobSizeNotAnInteger", {}, SetKey("BlobSize", "big"),
     Fixed({"EConvertError", "'big' is not a valid integer value"}), 1, 1, kRestoreConnections, FailsAgain()},
    {"DatabaseFileMissing", {},
     [](IniFiles& files, const std::string& database) {
         SetKey("Database", database + ".missing")(files, database);
     },
     [](const IniFiles&, const std::string& database) {
         return Database("I/O error during \"open\" operation for file \"" + database +
                         ".missing\"\nError while trying to open file\nNo such file or directory");
     },
     1, 0, kRestoreConnections, FailsAgain()},
    {"NothingListeningOnTheServerPort", {},
     [](IniFiles& files, const std::string& database) {
         SetKey("Database", "127.0.0.1/" + std::to_string(kClosedPort) + ":" + database)(files, database);
     },
     Fixed(Database("Unable to complete network request to host \"127.0.0.1\".\nFailed to establish a connection.")),
     1, 0, kRestoreConnections, FailsAgain()},
};
// clang-format on

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConnectFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ConnectFailureTest, FailsBeforeAnyStatementAndLeavesTheDatabaseAlone)
{
    const FailureCase& c = GetParam();
    TestDatabase database;
    const auto before = database.Triggers();
    Shop shop(database.Path(), [&](IniFiles& files) {
        if (c.beforeStart)
            c.beforeStart(files, database.Path());
    });
    if (c.breakIt)
        c.breakIt(shop.Files(), database.Path());
    const Failure expected = c.expected(shop.Files(), database.Path());

    for (int press = 1; press <= 2; ++press) {
        EXPECT_EQ(FailureOf([&] { shop.Removal().RemoveListedTriggers(); }), expected) << "press " << press;
        EXPECT_FALSE(shop.Connection().Connected());
        EXPECT_TRUE(shop.Statements().empty());
        EXPECT_EQ(shop.CountRecords("ATTACH"), c.attachments * press);
        EXPECT_EQ(shop.CountRecords("DETACH"), c.detachments * press);
        EXPECT_EQ(database.Triggers(), before);
    }

    c.repair(shop.Files(), database.Path());
    const std::optional<Failure> outcome = FailureOf([&] { shop.Removal().RemoveListedTriggers(); });
    EXPECT_EQ(outcome, c.afterRepair(expected));
    EXPECT_EQ(database.Triggers(), outcome ? before : TestDatabase::SurvivingTriggers());
}

INSTANTIATE_TEST_SUITE_P(Rows, ConnectFailureTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Without a "Connection Timeout" the attach still gives up, after 30
// seconds: the driver puts that into the attachment's parameters, where an
// explicit value (the silent server test below) ends the wait.
TEST(ConnectTimeoutTest, TheAttachGivesUpAfterThirtySecondsUnlessTheDefinitionSaysOtherwise)
{
    const struct {
        std::optional<std::string> setting;
        std::int32_t seconds;
    } cases[] = {{std::nullopt, 30}, {"", 30}, {"0", 30}, {"-5", 30}, {"7", 7}, {"600", 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.value_or("(no key)"));
        TestDatabase database;
        TempDirectory logs;
        ScopedStatementLog attachLog(logs.Path() / "attach.log", kAttachLogVariable);
        Shop shop(database.Path(), [&](IniFiles& files) {
            ConnectionSection section(database.Path());
            if (c.setting)
                section.Set("Connection Timeout", *c.setting);
            files.WriteConnections(section.Text());
        });
        shop.Connection().Open();
        const auto records = attachLog.Records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(IntegerParameter(records[0], isc_dpb_connect_timeout), c.seconds);
    }
}

TEST(SilentServerTest, ConnectionTimeoutEndsTheWaitForAServerThatDoesNotAnswer)
{
    TestDatabase database;
    SilentPort server;
    Shop shop(database.Path(), [&](IniFiles& files) {
        ConnectionSection section("127.0.0.1/" + std::to_string(server.Port()) + ":" + database.Path());
        section.Set("Connection Timeout", "2");
        files.WriteConnections(section.Text());
    });

    const auto failure = FailureOf([&] { shop.Removal().RemoveListedTriggers(); });

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->className, "EDatabaseError");
    EXPECT_EQ(failure->text, "connection rejected by remote interface");
    EXPECT_FALSE(shop.Connection().Connected());
}

}  // namespace
