// What the connect procedure hands the driver, seen through a stand-in
// driver library that records every call: the client library's name, the
// connection options in order with their values, the login and the BLOB
// size; and which settings a later attempt reads again.
#include "driver/DriverApi.h"
#include "tests/db/ShopFixture.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Renders an option record as the driver log holds it: the option's number, then the value as
// given. Text values must arrive already quoted and numbers bare, so the expected lines also pin
// down whether an option was passed as text or as an integer.
std::string Option(DbxOption option, const std::string& value)
{
    return "option " + std::to_string(option) + " " + value;
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// Driver definitions with a single section. `name` has to equal the DriverName of the connection's
// section, or the lookup finds no library. `vendorLib` is what the driver should report in its
// "init" record.
std::string DriverSectionFor(const std::string& vendorLib, const std::string& name = "Interbase")
{
    return "[" + name + "]\nLibraryName=" OPTION_RECORDING_DRIVER_PATH "\nVendorLib=" + vendorLib +
           "\nGetDriverFunc=getSQLDriverINTERBASE\n";
}

// Start() writes the definitions and creates the connection, Connect() opens it, and the log is
// then read back. Start() must come first, because `shop` is empty until then; edits to the files
// between the two calls still count for the first attempt.
class ConnectionOptionsTest : public ::testing::Test {
protected:
    TempDirectory directory;
    // Member order matters: the path needs the directory, and the variable needs the path.
    // Destruction runs the other way, so the shop goes while the variable is still set and the
    // directory still exists.
    const std::string logPath = (directory.Path() / "driver.log").string();
    ScopedEnvironmentVariable log{"EMPTYTRIGGER_DRIVER_LOG", logPath};
    const std::string database = (directory.Path() / "SHOP.FDB").string();
    // Optional so that it can be built after the definitions are chosen, and replaced by a second
    // Start(). A new connection starts with no parameters loaded, which is what lets one test try
    // several definitions in a loop.
    std::optional<Shop> shop;

    // A connection whose definition is the stored one with `change` applied.
    void Start(const std::function<void(ConnectionSection&)>& change = {})
    {
        ConnectionSection section(database);
        if (change)
            change(section);
        shop.emplace(database, [&](IniFiles& files) {
            files.WriteConnections(section.Text());
            files.WriteDrivers(DriverSectionFor("libvendor.so"));
        });
    }

    // Opens the connection without running any statement, so the log ends with the attempt itself.
    // Gives nullopt on success, otherwise the exception's class and text.
    std::optional<Failure> Connect()
    {
        return FailureOf([&] { shop->Connection().Open(); });
    }

    // Reads the file afresh on each call, so a later call also sees later attempts. A log that
    // cannot be opened gives no lines; front(), back() and size() - 2 therefore need an attempt
    // that got as far as the driver.
    std::vector<std::string> Log() const
    {
        std::ifstream file(logPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    // The options of the last attempt, in the order handed over.
    std::vector<std::string> Options() const
    {
        std::vector<std::string> options;
        for (const std::string& line : Log()) {
            // An "init" record opens each attempt, so dropping what was gathered before it leaves
            // the last attempt's options alone.
            if (line.rfind("init ", 0) == 0)
                options.clear();
            else if (line.rfind("option ", 0) == 0)
                options.push_back(line);
        }
        return options;
    }

    std::string OptionValue(DbxOption option) const
    {
        // The blank after the number keeps option 1 from matching the record of option 10 or 12.
        const std::string prefix = "option " + std::to_string(option) + " ";
        for (const std::string& line : Options())
            if (line.rfind(prefix, 0) == 0)
                return line.substr(prefix.size());
        // Differs from any handed-over value, so a missing option fails the comparison with a
        // readable text.
        return "(not handed over)";
    }
};

// Comparing the whole log also proves what is absent: keys the definition lacks, such as HostName
// or AutoCommit, produce no record. The BLOB size is not an option and follows only after the
// connect.
TEST_F(ConnectionOptionsTest, StoredDefinitionHandsOverItsValuesInOrder)
{
    Start();
    ASSERT_EQ(Connect(), std::nullopt);

    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "init 'libvendor.so' ''",
                         Option(DBX_OPT_ROLE_NAME, "'RoleName'"),
                         Option(DBX_OPT_WAIT_ON_LOCKS, "1"),
                         Option(DBX_OPT_COMMIT_RETAIN, "0"),
                         Option(DBX_OPT_TRANS_ISOLATION, std::to_string(DBX_READ_COMMITTED)),
                         Option(DBX_OPT_SQL_DIALECT, "3"),
                         Option(DBX_OPT_TRIM_CHAR, "0"),
                         "connect " + Quoted(database) + " 'sysdba' ''",
                         "blob size -1",
                     }));
    EXPECT_TRUE(shop->Connection().Connected());
}

// The keys are set in another order than they are expected, so the order comes from the connect
// procedure. The server port travels as text ('3051') but the timeout as a number (30), and
// ErrorResourceFile goes into the "init" call instead of becoming an option.
TEST_F(ConnectionOptionsTest, EveryOptionInTableOrder)
{
    Start([](ConnectionSection& s) {
        s.Set("HostName", "pos-server")
            .Set("AutoCommit", "True")
            .Set("BlockingMode", "False")
            .Set("ServerCharSet", "WIN1252")
            .Set("OS Authentication", "TRUE")
            .Set("Server Port", "3051")
            .Set("Multiple Transaction", "true")
            .Set("Custom String", "x=1")
            .Set("Connection Timeout", "30")
            .Set("ErrorResourceFile", "errors.res");
    });
    ASSERT_EQ(Connect(), std::nullopt);

    EXPECT_EQ(Log().front(), "init 'libvendor.so' 'errors.res'");
    EXPECT_EQ(Options(), (std::vector<std::string>{
                             Option(DBX_OPT_HOST_NAME, "'pos-server'"),
                             Option(DBX_OPT_ROLE_NAME, "'RoleName'"),
                             Option(DBX_OPT_WAIT_ON_LOCKS, "1"),
                             Option(DBX_OPT_COMMIT_RETAIN, "0"),
                             Option(DBX_OPT_AUTO_COMMIT, "1"),
                             Option(DBX_OPT_BLOCKING_MODE, "0"),
                             Option(DBX_OPT_SERVER_CHARSET, "'WIN1252'"),
                             Option(DBX_OPT_TRANS_ISOLATION, "0"),
                             Option(DBX_OPT_SQL_DIALECT, "3"),
                             Option(DBX_OPT_OS_AUTHENTICATION, "1"),
                             Option(DBX_OPT_SERVER_PORT, "'3051'"),
                             Option(DBX_OPT_MULTIPLE_TRANSACTION, "1"),
                             Option(DBX_OPT_TRIM_CHAR, "0"),
                             Option(DBX_OPT_CUSTOM_STRING, "'x=1'"),
                             Option(DBX_OPT_CONNECTION_TIMEOUT, "30"),
                         }));
}

// An empty role, flag or isolation level is left out altogether, not sent as '' or 0. An empty
// BlobSize is different: the size is still sent, as -1.
TEST_F(ConnectionOptionsTest, EmptyValuesAreNotHandedOver)
{
    Start([](ConnectionSection& s) {
        s.Set("RoleName", "").Set("WaitOnLocks", "").Set("Interbase TransIsolation", "").Set("BlobSize", "");
    });
    ASSERT_EQ(Connect(), std::nullopt);
    EXPECT_EQ(Options(), (std::vector<std::string>{Option(DBX_OPT_COMMIT_RETAIN, "0"), Option(DBX_OPT_SQL_DIALECT, "3"),
                                                   Option(DBX_OPT_TRIM_CHAR, "0")}));
    EXPECT_EQ(Log().back(), "blob size -1");
}

// "1", "yes" and "T" count as false and are handed over as 0, not rejected. "TRUEX" shows that the
// whole value is compared, not its beginning.
TEST_F(ConnectionOptionsTest, OnlyTrueInAnyCaseIsATrueFlag)
{
    const std::pair<const char*, const char*> cases[] = {
        {"TRUE", "1"}, {"true", "1"}, {"tRuE", "1"},  {"1", "0"},
        {"yes", "0"},  {"T", "0"},    {"False", "0"}, {"TRUEX", "0"},
    };
    for (const auto& [value, flag] : cases) {
        // Named again in the capture because a structured binding cannot be captured directly in
        // C++17.
        Start([value = value](ConnectionSection& s) { s.Set("WaitOnLocks", value); });
        ASSERT_EQ(Connect(), std::nullopt);
        EXPECT_EQ(OptionValue(DBX_OPT_WAIT_ON_LOCKS), flag) << value;
    }
}

// A name that means neither repeatable read nor dirty read ends as read committed without an
// error, as "Serializable" shows.
TEST_F(ConnectionOptionsTest, IsolationLevelByName)
{
    const std::pair<const char*, DbxIsolation> cases[] = {
        {"RepeatableRead", DBX_REPEATABLE_READ}, {"REPEATABLEREAD", DBX_REPEATABLE_READ},
        {"DirtyRead", DBX_DIRTY_READ},           {"dirtyREAD", DBX_DIRTY_READ},
        {"ReadCommited", DBX_READ_COMMITTED},    {"ReadCommitted", DBX_READ_COMMITTED},
        {"Serializable", DBX_READ_COMMITTED},
    };
    for (const auto& [value, level] : cases) {
        Start([value = value](ConnectionSection& s) { s.Set("Interbase TransIsolation", value); });
        ASSERT_EQ(Connect(), std::nullopt);
        EXPECT_EQ(OptionValue(DBX_OPT_TRANS_ISOLATION), std::to_string(level)) << value;
    }
}

// The key is the driver name followed by " TransIsolation". With DriverName=Firebird the Interbase
// key's DirtyRead is ignored and RepeatableRead is used.
TEST_F(ConnectionOptionsTest, IsolationKeyFollowsTheDriverName)
{
    Start([](ConnectionSection& s) {
        s.Set("DriverName", "Firebird")
            .Set("Interbase TransIsolation", "DirtyRead")
            .Set("Firebird TransIsolation", "RepeatableRead");
    });
    // Start() wrote an [Interbase] section only; without this one the driver name Firebird would
    // find no library.
    shop->Files().WriteDrivers(DriverSectionFor("libvendor.so", "Firebird"));
    ASSERT_EQ(Connect(), std::nullopt);
    EXPECT_EQ(OptionValue(DBX_OPT_TRANS_ISOLATION), std::to_string(DBX_REPEATABLE_READ));
}

// Both "$" and "0x" introduce hexadecimal: $10 is 16 and 0x1F is 31. 2147483647 is the largest
// 32-bit value; one more is refused, not wrapped, and so is "0x" without digits.
TEST_F(ConnectionOptionsTest, IntegerSettingsTakeDecimalAndHexadecimal)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1", "1"}, {"+3", "3"}, {"$10", "16"}, {"0x1F", "31"}, {"-$1", "-1"}, {"2147483647", "2147483647"},
    };
    for (const auto& [value, number] : cases) {
        Start([value = value](ConnectionSection& s) { s.Set("SQLDialect", value).Set("BlobSize", value); });
        ASSERT_EQ(Connect(), std::nullopt) << value;
        EXPECT_EQ(OptionValue(DBX_OPT_SQL_DIALECT), number) << value;
        EXPECT_EQ(Log().back(), std::string("blob size ") + number) << value;
    }
    for (const char* value : {"3.0", "2147483648", "0x", "three"}) {
        Start([&](ConnectionSection& s) { s.Set("SQLDialect", value); });
        EXPECT_EQ(Connect(), (Failure{"EConvertError", "'" + std::string(value) + "' is not a valid integer value"}));
        // The dialect is converted after the driver has been obtained, so a bad value must still
        // end in a release.
        EXPECT_EQ(Log().back(), "release") << "the attempt gives back what it obtained";
    }
}

TEST_F(ConnectionOptionsTest, KeysAndSectionsMatchWithoutRegardToCase)
{
    // The connection exists before the file is rewritten, yet the new text counts, since
    // parameters are read at the first attempt and not at creation.
    Start();
    shop->Files().WriteConnections("[TAVLIN]\ndrivername=Interbase\nDATABASE=" + database +
                                   "\nuser_name=clerk\nUSER_NAME=second\npassword = a=b;c \nsqldialect=1\n");
    ASSERT_EQ(Connect(), std::nullopt);
    // The first line of a key wins; blanks around the value go, "=" and ";"
    // after the first "=" belong to it.
    EXPECT_EQ(Log()[Log().size() - 2], "connect " + Quoted(database) + " 'clerk' 'a=b;c'");
    EXPECT_EQ(OptionValue(DBX_OPT_SQL_DIALECT), "1");
}

// Windows editors start a saved file with a UTF-8 byte-order mark; it must
// not hide the first section ("Missing DriverName property").
TEST_F(ConnectionOptionsTest, DefinitionFilesSavedWithAByteOrderMarkAreRead)
{
    Start();
    // Both files get the mark because each is read separately: the "init" record proves the
    // drivers file was understood, the "connect" record the connections file.
    const std::string mark = "\xEF\xBB\xBF";
    shop->Files().WriteConnections(mark + ConnectionSection(database).Text());
    shop->Files().WriteDrivers(mark + DriverSectionFor("libvendor.so"));
    ASSERT_EQ(Connect(), std::nullopt);
    EXPECT_EQ(Log().front(), "init 'libvendor.so' ''");
    EXPECT_EQ(Log()[Log().size() - 2], "connect " + Quoted(database) + " 'sysdba' ''");
}

// Sections follow the opposite rule to keys: the last duplicate counts. The driver name comes from
// it too, which leads to [Second] and so to libsecond.so.
TEST_F(ConnectionOptionsTest, LaterSectionOfTheSameNameWins)
{
    Start();
    shop->Files().WriteConnections("[Tavlin]\nDriverName=Interbase\nDatabase=first.fdb\n"
                                   "[tavlin]\nDriverName=Second\nDatabase=second.fdb\nUser_Name=two\n");
    shop->Files().WriteDrivers(DriverSectionFor("libfirst.so") + DriverSectionFor("libsecond.so", "Second"));
    ASSERT_EQ(Connect(), std::nullopt);
    EXPECT_EQ(Log().front(), "init 'libsecond.so' ''");
    EXPECT_EQ(Log()[Log().size() - 2], "connect 'second.fdb' 'two' ''");
}

// The recording driver refuses on the names used here: "refuse" fails with a text,
// "refuse-silently" without one, so the general mapping text appears. A refused client library is
// reported as a load failure naming that library.
TEST_F(ConnectionOptionsTest, DriverFailuresCarryTheDriversTextOrTheMappingText)
{
    Start([](ConnectionSection& s) { s.Set("Database", "refuse"); });
    EXPECT_EQ(Connect(), (Failure{"EDatabaseError", "refused by the recording driver"}));
    EXPECT_EQ(Log().back(), "release");

    Start([](ConnectionSection& s) { s.Set("Database", "refuse-silently"); });
    EXPECT_EQ(Connect(), (Failure{"EDatabaseError", "SQL Error: Error mapping failed"}));

    Start();
    shop->Files().WriteDrivers(DriverSectionFor("refuse"));
    EXPECT_EQ(Connect(), (Failure{"EDatabaseError", "Unable to Load refuse"}));
}

TEST_F(ConnectionOptionsTest, AfterAFailedAttemptOnlyDriverSettingsAreReadAgain)
{
    Start([](ConnectionSection& s) { s.Set("Database", "refuse"); });
    // This failure is needed: it loads the parameter set that the later attempts keep using.
    ASSERT_TRUE(Connect().has_value());

    // The parameter set is not read again in this program run ...
    ConnectionSection repaired(database);
    repaired.Set("User_Name", "other").Set("SQLDialect", "1");
    shop->Files().WriteConnections(repaired.Text());
    ASSERT_TRUE(Connect().has_value());
    // After a refused connect the log ends with "connect", "release"; after a successful one it
    // ends with "connect", "blob size". The connect record is next to last in both.
    EXPECT_EQ(Log()[Log().size() - 2], "connect 'refuse' 'sysdba' ''");
    EXPECT_EQ(OptionValue(DBX_OPT_SQL_DIALECT), "3");

    // ... but the driver name and the driver definitions are, at every attempt,
    // and so is the registry value that locates the driver definitions.
    repaired.Set("DriverName", "Other");
    shop->Files().WriteConnections(repaired.Text());
    const std::string otherDrivers = (directory.Path() / "other-drivers.ini").string();
    WriteFile(otherDrivers, DriverSectionFor("libother.so", "Other"));
    // [Other] exists only in the new drivers file, so "libother.so" can appear only if the driver
    // name and this registry value were both read again.
    shop->Files().WriteRegistry(IniFiles::RegistryText("/nowhere/dbxconnections.ini", otherDrivers));
    // Still refused, because the database name kept from the first attempt is "refuse".
    ASSERT_TRUE(Connect().has_value());
    const auto log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "init 'libother.so' ''"), log.end());
    // The connections file's place was fixed at creation: /nowhere is never read.
    EXPECT_EQ(shop->Connection().ConnectionDefinitionsPath(), shop->Files().ConnectionsPath());
}

}  // namespace
