// A single command on a named connection definition takes that
// definition's password variable before the one for all, as a fleet's shop
// of the same name does. On the loopback server, where a password counts.
#include "removal/RemovalList.h"
#include "tests/cli/CliShop.h"
#include "tests/fixtures/ServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// From a plan through a run and its restore, and what check says of it.
TEST(ShopPasswordServerTest, ACommandOnANamedDefinitionTakesItsOwnPasswordVariable)
{
    const auto settings = ServerSettings::Load();
    ASSERT_TRUE(settings) << "the loopback server did not start";
    ServerDatabase database(*settings);
    CliShop shop(database.DatabaseString());
    shop.Files().WriteConnections(
        ConnectionSection(database.DatabaseString()).Set("User_Name", settings->owner).Text("SHOP-01"));
    const EnvironmentChanges passwords = {{"EMPTYTRIGGER_PASSWORD_SHOP_01", settings->ownerPassword},
                                          {"EMPTYTRIGGER_PASSWORD", "wrong-password"}};

    const CliResult plan = shop.Run({"plan", "--connection", "SHOP-01"}, passwords);
    const CliResult check = shop.Run({"check", "--connection", "SHOP-01"}, passwords);
    const CliResult run = shop.Run({"run", "--connection", "SHOP-01", "--backup", "b.sql"}, passwords);
    const CliResult restore = shop.Run({"restore", "--connection", "SHOP-01", "b.sql"}, passwords);
    const CliResult withoutIt =
        shop.Run({"plan", "--connection", "SHOP-01"}, {{"EMPTYTRIGGER_PASSWORD", "wrong-password"}});

    EXPECT_EQ(plan.exitCode, 0) << plan.err;
    EXPECT_NE(check.out.find("password from EMPTYTRIGGER_PASSWORD_SHOP_01"), std::string::npos) << check.out;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(database.Triggers().size(), TestDatabase::SurvivingTriggers().size() + kRemovalList.size());
    EXPECT_EQ(withoutIt.exitCode, 1);
    for (const CliResult* result : {&plan, &check, &run, &restore})
        EXPECT_EQ((result->out + result->err).find(settings->ownerPassword), std::string::npos);
}

}  // namespace
