// The command line on a WIN1252 database through a real server rather than
// the embedded engine: the shop's trigger, written over a WIN1252
// attachment with "Prüfung" in its source, is read, dropped and restored
// byte for byte. The server is a private one (firebird-test-server.sh
// private-start), whose root the test script makes: the character sets
// beyond the built-in ones come from that root's copy of Firebird's intl
// module, and a root that only linked it gave "CHARACTER SET WIN1252 is
// not defined" at the first attach.
#include "removal/RemovalList.h"
#include "tests/cli/CliShop.h"
#include "tests/cli/TriggerCatalog.h"
#include "tests/driver/DriverCalls.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/FirebirdAttachment.h"
#include "tests/fixtures/PrivateServer.h"
#include "tests/fixtures/ServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

using json = nlohmann::json;

// "Prüfung" as Windows-1252 writes it and as the catalog stores it (UTF-8).
const std::string kWin1252Text = "Pr\xFC"
                                 "fung";
const std::string kUtf8Text = "Pr\xC3\xBC"
                              "fung";

// The shop's own version of a listed trigger, in the attachment's bytes: the
// text in a comment of its source and as a string it writes into a WIN1252
// column.
std::string ShopTrigger(const std::string& text)
{
    return "CREATE OR ALTER TRIGGER REC_MASTERTRIGGER3 FOR REC_MASTER BEFORE INSERT AS\n"
           "BEGIN\n"
           "  /* " +
           text +
           " */\n"
           "  NEW.REC_NO = '" +
           text +
           "';\n"
           "END";
}

// An attachment of the test's own through the server as its owner, in
// `characterSet` (none when empty).
class OwnerConnection {
public:
    OwnerConnection(const ServerSettings& settings, const ServerDatabase& database,
                    const std::string& characterSet = "")
        : connection_(Driver())
    {
        if (!characterSet.empty())
            connection_.SetOption(DBX_OPT_SERVER_CHARSET, 0, characterSet.c_str());
        if (connection_.Api().connect(connection_.Get(), database.DatabaseString().c_str(), settings.owner.c_str(),
                                      settings.ownerPassword.c_str()) != DBX_OK)
            throw std::runtime_error("connect: " + connection_.LastError());
    }

    TestConnection& Get() { return connection_; }

private:
    static const TestDriver& Driver()
    {
        static const TestDriver driver("libfbclient.so.2");
        return driver;
    }

    TestConnection connection_;
};

// Each table trigger's table, source and the server's own length and hash of
// it, read with no character set: the stored UTF-8 as it is.
std::map<std::string, std::string> Sources(const ServerSettings& settings, const ServerDatabase& database)
{
    OwnerConnection connection(settings, database);
    std::map<std::string, std::string> sources;
    for (const Row& row : connection.Get().Query(
             "SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_SOURCE,"
             " OCTET_LENGTH(RDB$TRIGGER_SOURCE) || '/' || HASH(RDB$TRIGGER_SOURCE)"
             " FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
        sources[*row[0]] = *row[1] + " " + row[3].value_or("<null>") + "\n" + row[2].value_or("<null>");
    return sources;
}

std::map<std::string, std::string> WithoutListed(std::map<std::string, std::string> sources)
{
    for (const RemovalEntry& entry : kRemovalList)
        sources.erase(std::string(entry.trigger));
    return sources;
}

TEST(ServerCharacterSetTest, AWin1252TriggerSourceComesBackByteForByteThroughAPrivateServer)
{
    const std::optional<ServerSettings> shared = ServerSettings::Load();
    ASSERT_TRUE(shared) << "the loopback server fixture did not run";
    PrivateServer server(*shared);
    const ServerSettings& settings = server.Settings();
    TestDatabase prepared(PosTemplate::Win1252);
    prepared.Execute("GRANT SELECT, INSERT ON REC_MASTER TO " + settings.owner);
    const ServerDatabase database(settings, prepared);

    {
        OwnerConnection shop(settings, database, "WIN1252");
        shop.Get().Prepare(ShopTrigger(kWin1252Text)).Execute();
    }
    const std::map<std::string, std::string> original = Sources(settings, database);
    // The server took the WIN1252 bytes as the letters they are.
    ASSERT_TRUE(original.contains("REC_MASTERTRIGGER3"));
    ASSERT_NE(original.at("REC_MASTERTRIGGER3").find("/* " + kUtf8Text + " */"), std::string::npos)
        << original.at("REC_MASTERTRIGGER3");
    const std::string written =
        RecordNumberWritten(database.DatabaseString(), settings.owner, settings.ownerPassword, 1);
    ASSERT_EQ(written, kWin1252Text);

    // The definition as the shop has it (its code page) and without a
    // character set; one run one by one, one --atomic.
    struct Round {
        std::string serverCharSet;
        bool atomic;
    };
    int id = 1;
    for (const Round& round : {Round{"WIN1252", false}, Round{"", true}}) {
        SCOPED_TRACE("ServerCharSet=" + round.serverCharSet + (round.atomic ? ", --atomic" : ""));
        CliShop shop(database.DatabaseString(), [&](ConnectionSection& section) {
            section.Set("User_Name", settings.owner)
                .Set("Password", settings.ownerPassword)
                .Set("ServerCharSet", round.serverCharSet);
        });

        const CliResult plan = shop.Run({"plan", "--json"});
        ASSERT_EQ(plan.exitCode, 0) << plan.err;
        EXPECT_EQ(ReportEntries(ParsedReport(plan)), ListedWithResult("would drop"));
        EXPECT_EQ(Sources(settings, database), original);

        std::vector<std::string> arguments = {"run", "--backup", "b.sql", "--json"};
        if (round.atomic)
            arguments.push_back("--atomic");
        const CliResult run = shop.Run(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReportEntries(ParsedReport(run)), ListedWithResult("dropped"));
        EXPECT_EQ(Sources(settings, database), WithoutListed(original));
        const bool inCodePage = !round.serverCharSet.empty();
        const std::string backup = ReadText(shop.Folder() / "b.sql");
        EXPECT_NE(backup.find(std::string("-- emptytrigger: character set ") + (inCodePage ? "WIN1252" : "UTF8")),
                  std::string::npos);
        EXPECT_NE(backup.find("/* " + (inCodePage ? kWin1252Text : kUtf8Text) + " */"), std::string::npos);

        const CliResult restore = shop.Run({"restore", "b.sql", "--json"});
        ASSERT_EQ(restore.exitCode, 0) << restore.err;
        EXPECT_EQ(ReportEntries(ParsedReport(restore)), ListedWithResult("restored"));
        EXPECT_EQ(Sources(settings, database), original);
        EXPECT_EQ(RecordNumberWritten(database.DatabaseString(), settings.owner, settings.ownerPassword, ++id),
                  written);
    }
}

}  // namespace
