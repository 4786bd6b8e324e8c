// What the driver tells about the client library it loaded and about the
// attached database, checked against the client's own answer and the
// database's monitoring table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <ibase.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/driver/DriverFixture.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"
#include "tests/fixtures/TestDatabase.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

using InformationTest = DriverTest;

// What the installed client says of itself, asked directly.
std::string InstalledClientVersion()
{
    void* client = dlopen(kPlainClient, RTLD_NOW | RTLD_LOCAL);
    // The message returned here lacks "Firebird 3.0", so a client that cannot be loaded fails the
    // caller's ASSERT_THAT with this text shown.
    if (!client) {
        return "cannot load the client";
    }
    auto version = reinterpret_cast<void (*)(char*)>(dlsym(client, "isc_get_client_version"));
    // isc_get_client_version is given no capacity, so this buffer must hold the whole version text
    // with its terminating zero.
    char text[256] = {};
    version(text);
    // The text lies in a local array and not in the library, so it stays valid after the close;
    // the version pointer does not.
    dlclose(client);
    return text;
}

TEST_F(InformationTest, TheClientIsTheFileLoadedWithTheGenerationItNames)
{
    const std::string version = InstalledClientVersion();
    ASSERT_THAT(version, HasSubstr("Firebird 3.0"));
    // Both drivers are held to the same version text and generation, so the recording client has
    // to answer as the installed one does; only the file name differs.
    const struct {
        const TestDriver* driver;
        std::string fileName;
    } cases[] = {
        {&plainDriver_, kPlainClient},
        {&recordingDriver_, std::filesystem::path(RECORDING_CLIENT_PATH).filename().string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        const DbxClientInfo info = c.driver->ClientInfo();
        const std::filesystem::path path(info.path);
        // A bare library name would fail here: the path has to be absolute and lead to an existing
        // file, whatever name the library was loaded by.
        EXPECT_TRUE(path.is_absolute()) << info.path;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << info.path;
        EXPECT_EQ(path.filename(), c.fileName);
        EXPECT_EQ(std::string(info.versionText), version);
        EXPECT_EQ(info.generation.family, DBX_FAMILY_FIREBIRD);
        EXPECT_EQ(info.generation.major, 3);
        EXPECT_EQ(info.generation.minor, 0);
        EXPECT_STREQ(info.generation.name, "Firebird 3.0");
        EXPECT_EQ(info.canCancel, 1);
    }
}

// Each case changes the database with gfix before the driver attaches.
TEST_F(InformationTest, TheDatabaseInformationIsWhatTheDatabaseHolds)
{
    // The numbers are what must hold after gfix has run. The empty entry runs no gfix and gives
    // the values of a new database: dialect 3, forced writes on, not read-only.
    const struct {
        std::string gfix;
        int dialect;
        int forcedWrites;
        int readOnly;
    } cases[] = {{"", 3, 1, 0}, {"-write async", 3, 0, 0}, {"-sql_dialect 1", 1, 1, 0}, {"-mode read_only", 3, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gfix);
        // Each case needs a new database, since gfix changes last: with a shared one,
        // "-sql_dialect 1" would still hold in the read-only case, which expects 3.
        ScratchDatabase database;
        if (!c.gfix.empty())
            RunGfix(database.Path().string(), c.gfix);
        TestConnection connection(recordingDriver_);
        connection.Open(database.Path().string());
        const DbxDatabaseInfo info = connection.DatabaseInfo();

        // The dot added after the engine version ends the number, so that "3.0.1" is not found
        // within "-V3.0.10.".
        const std::string engine = *connection.Scalar("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') "
                                                      "FROM RDB$DATABASE");
        // Firebird's own number, not the InterBase one it also gives.
        EXPECT_THAT(info.serverVersion, HasSubstr("-V" + engine + "."));
        EXPECT_THAT(info.serverVersion, HasSubstr("Firebird 3.0"));
        EXPECT_EQ(info.serverGeneration.family, DBX_FAMILY_FIREBIRD);
        EXPECT_STREQ(info.serverGeneration.name, "Firebird 3.0");
        const Row monitored = connection
                                  .Query("SELECT MON$ODS_MAJOR, MON$ODS_MINOR, MON$SQL_DIALECT, MON$PAGE_SIZE, "
                                         "MON$FORCED_WRITES, MON$READ_ONLY, MON$DATABASE_NAME FROM MON$DATABASE")
                                  .at(0);
        // The row holds text, so the numbers are converted, and they must stand in the order of
        // the SELECT's columns.
        EXPECT_EQ(monitored,
                  (Row{std::to_string(info.odsMajor), std::to_string(info.odsMinor), std::to_string(info.sqlDialect),
                       std::to_string(info.pageSize), std::to_string(info.forcedWrites), std::to_string(info.readOnly),
                       info.databaseFile}));
        // Agreement with the monitoring table alone would also hold had gfix changed nothing;
        // these values show that the change took effect.
        EXPECT_EQ(info.sqlDialect, c.dialect);
        EXPECT_EQ(info.forcedWrites, c.forcedWrites);
        EXPECT_EQ(info.readOnly, c.readOnly);
        EXPECT_EQ(std::string(info.databaseFile), database.Path().string());
        EXPECT_EQ(info.pageSize, 4096);
        EXPECT_EQ(info.odsMajor, 12);
    }
}

// A Firebird server is asked twice (the items every server knows, then
// Firebird's own version), once per attachment; a refusal is the client's
// text and is asked again next time.
TEST_F(InformationTest, TheDatabaseIsAskedOncePerAttachment)
{
    TestConnection connection(recordingDriver_);
    connection.Open(Database());
    {
        const ScopedEnvironmentVariable fault(kFaultVariable, FaultAt("isc_database_info", 1, isc_network_error));
        DbxDatabaseInfo info{};
        // The call is made directly because the result code is wanted; the fixture's DatabaseInfo
        // throws on failure.
        EXPECT_EQ(connection.Api().databaseInfo(connection.Get(), &info), DBX_CONNECTION_LOST);
        EXPECT_THAT(connection.LastError(), StartsWith("Unable to complete network request"));
    }
    // Counted from here, the first DatabaseInfo makes calls 1 and 2, the repeat makes none, and
    // the new attachment makes call 3, which fails. Were the answer not kept, the repeat would
    // meet the fault instead.
    const ScopedEnvironmentVariable fault(kFaultVariable, FaultAt("isc_database_info", 3, isc_network_error));
    const std::string first = connection.DatabaseInfo().serverVersion;
    EXPECT_EQ(std::string(connection.DatabaseInfo().serverVersion), first);
    EXPECT_THAT(first, HasSubstr("Firebird 3.0"));

    // A new attachment asks again.
    connection.Disconnect();
    connection.Open(Database());
    // The throw is the proof that the client was asked again: an answer kept from the earlier
    // attachment would be returned without reaching the fault.
    EXPECT_THROW(connection.DatabaseInfo(), std::runtime_error);
}

}  // namespace
