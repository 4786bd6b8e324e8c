// The command line against a server that meets clients as the servers
// before Firebird 3 did: the legacy login alone, its users kept by the
// legacy user manager, no wire encryption. A real Firebird 3 server of the
// test's own, configured so.
#include "tests/cli/CliShop.h"
#include "tests/fixtures/LegacyServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using json = nlohmann::json;

// The legacy login compares the first 8 characters of a password: a wrong
// one must differ within them.
constexpr const char* kWrongPassword = "wrong-pw";

class LegacyServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto settings = ServerSettings::Load();
        ASSERT_TRUE(settings) << "the loopback server did not start";
        legacy_.emplace(*settings);
    }

    const ServerSettings& Settings() const { return legacy_->Settings(); }
    const ServerDatabase& Database() const { return legacy_->Database(); }

    // The owner's login in the definition, with `password`.
    CliShop Shop(const std::string& password) const
    {
        return CliShop(Database().DatabaseString(), [&](ConnectionSection& section) {
            section.Set("User_Name", Settings().owner).Set("Password", password);
        });
    }

private:
    std::optional<LegacyServerDatabase> legacy_;
};

std::size_t CountResult(const json& report, const std::string& result)
{
    std::size_t count = 0;
    for (const json& entry : report.at("entries"))
        count += entry.at("result") == result ? 1 : 0;
    return count;
}

TEST_F(LegacyServerTest, PlanRunAndRestoreLogInAndFinish)
{
    const TriggerTables original = Database().Triggers();
    const CliShop shop = Shop(Settings().ownerPassword);

    const CliResult plan = shop.Run({"plan", "--json"});
    ASSERT_EQ(plan.exitCode, 0) << plan.err;
    EXPECT_EQ(CountResult(ParsedReport(plan), "would drop"), 108u);
    EXPECT_EQ(Database().Triggers(), original);

    const CliResult run = shop.Run({"run", "--backup", "b.sql", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(CountResult(ParsedReport(run), "dropped"), 108u);
    EXPECT_EQ(Database().Triggers(), TestDatabase::SurvivingTriggers());

    const CliResult restore = shop.Run({"restore", "b.sql", "--json"});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(CountResult(ParsedReport(restore), "restored"), 108u);
    EXPECT_EQ(Database().Triggers(), original);

    const CliResult check = shop.Run({"check"});
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

// A refused login fails every command with the database's own text, and
// check names the cause; nothing is changed, and the password shows nowhere.
TEST_F(LegacyServerTest, WrongPasswordGivesTheDatabasesText)
{
    const TriggerTables original = Database().Triggers();
    const CliShop shop = Shop(kWrongPassword);

    for (const char* command : {"plan", "run"}) {
        SCOPED_TRACE(command);
        const CliResult refused = shop.Run({command});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, "Your user name and password are not defined. Ask your database administrator to set "
                               "up a Firebird login.\nRun 'emptytrigger-cli check' to see why.\n");
        EXPECT_EQ(refused.out.find(kWrongPassword), std::string::npos);
    }
    EXPECT_TRUE(shop.Backups().empty());

    const CliResult check = shop.Run({"check", "--json"});
    EXPECT_EQ(check.exitCode, 1);
    const json report = ParsedReport(check);
    const auto failing = std::find_if(report.at("findings").begin(), report.at("findings").end(),
                                      [](const json& finding) { return finding.at("mark") == "fail"; });
    ASSERT_NE(failing, report.at("findings").end());
    EXPECT_EQ(failing->at("item"), "database");
    EXPECT_NE(failing->at("text").get<std::string>().find("wrong user name or password: Your user name and password "
                                                          "are not defined"),
              std::string::npos)
        << *failing;
    EXPECT_EQ(check.out.find(kWrongPassword), std::string::npos);
    EXPECT_EQ(Database().Triggers(), original);
}

}  // namespace
