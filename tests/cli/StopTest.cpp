// A command stopped from outside: a server that hangs under a run (the
// statement timeout), the user's interrupt while a drop waits for a lock.
// Each ends in order, says why, and leaves a backup that restore finishes.
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "removal/RemovalList.h"
#include "removal/RemovalSession.h"
#include "tests/cli/CliShop.h"
#include "tests/fixtures/PrivateServer.h"
#include "tests/fixtures/ServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>

namespace {

using Clock = std::chrono::steady_clock;

// The server hangs in the middle of a run (SIGSTOP at the 21st execute):
// the statement timeout ends the run, since the hung server answers no
// cancel either, with exit code 1 and the reason, a few seconds after the
// timeout. Once the server is back, restore of the backup converges.
TEST(StopServerTest, AHungServerEndsTheRunAfterTheStatementTimeout)
{
    const std::optional<ServerSettings> shared = ServerSettings::Load();
    ASSERT_TRUE(shared) << "the loopback server fixture did not run";
    PrivateServer server(*shared);
    ServerDatabase database(server.Settings());
    CliShop shop(database.DatabaseString(), OwnerLogin(*shared));
    const std::string freeze = server.Command("private-freeze");

    // Without --statement-timeout a statement may take 120 seconds: the
    // slack for a busy machine stays well below that.
    constexpr int kStatementTimeout = 2;
    constexpr int kCancelGrace = 10;
    constexpr int kSlack = 30;

    const auto start = Clock::now();
    const CliResult run =
        shop.Run({"run", "--backup", "b.sql", "--statement-timeout", std::to_string(kStatementTimeout)},
                 {{"EMPTYTRIGGER_ACTION", "isc_dsql_execute:21:" + freeze}});
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("did not answer within " + std::to_string(kStatementTimeout) + " seconds"),
              std::string::npos)
        << run.err;
    EXPECT_GE(seconds, kStatementTimeout) << "ended before the statement timeout";
    EXPECT_LE(seconds, kStatementTimeout + kCancelGrace + kSlack)
        << "the statement timeout, the grace for the cancel, the slack";
    server.Thaw();
    const CliResult restore = shop.Run({"restore", "b.sql"});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    const CliResult again = shop.Run({"run", "--no-backup"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
}

// The user interrupts while a drop waits for a lock another attachment
// holds: the wait is cancelled, and the run ends saying so, with what it
// dropped and what its backup holds, instead of the client's own shutdown
// breaking the connection under it.
TEST(StopServerTest, AnInterruptDuringALockWaitEndsTheRunInOrder)
{
    const std::optional<ServerSettings> shared = ServerSettings::Load();
    ASSERT_TRUE(shared) << "the loopback server fixture did not run";
    ServerDatabase database(*shared);
    CliShop shop(database.DatabaseString(), OwnerLogin(*shared));
    // Another attachment changes entry 3's trigger and keeps its transaction open.
    IniFiles holderFiles(ConnectionSection(database.DatabaseString())
                             .Set("User_Name", shared->owner)
                             .Set("Password", shared->ownerPassword)
                             .Text(),
                         DriverSection());
    RemovalSession holder;
    holder.SQLConnection1.StartTransaction(false);
    holder.Execute("ALTER TRIGGER " + std::string(kRemovalList[2].trigger) + " INACTIVE");

    // The drop of entry 3 waits for the lock in its execute: the execute
    // after its PREPARE is the record to wait for. Should the interrupt come
    // before the wait began, the statement timeout would end the drop, a
    // cause that comes after the interrupt's and does not replace it.
    const std::string drop = "PREPARE DROP TRIGGER " + std::string(kRemovalList[2].trigger);
    auto run = shop.Start({"run", "--backup", "b.sql"});
    ASSERT_TRUE(shop.WaitForRecords(*run, [&](const std::vector<std::string>& records) {
        const auto prepared = std::find_if(records.begin(), records.end(),
                                           [&](const std::string& record) { return record.starts_with(drop); });
        return std::find(prepared, records.end(), "EXECUTE") != records.end();
    })) << run->Wait().err;
    ASSERT_TRUE(run->Running());
    run->Signal(SIGINT);
    const CliResult result = run->Wait();
    holder.SQLConnection1.Rollback();

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Interrupted: 2 of the listed triggers were dropped"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("b.sql' holds 3 entries"), std::string::npos) << result.err;
    const CliResult restore = shop.Run({"restore", "b.sql"});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(database.Triggers().size(), TestDatabase::SurvivingTriggers().size() + kRemovalList.size());
}

}  // namespace
