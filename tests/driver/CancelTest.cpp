// Cancelling, from another thread, the call a connection's own thread waits
// in: a statement that waits on a row another attachment has changed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "tests/driver/DriverFixture.h"

namespace {

using namespace std::chrono_literals;

using CancelTest = DriverTest;

const std::string kUpdate = "UPDATE PRODUCT SET NAME = 'Waiting' WHERE ID = 1";

// Whether the monitoring table shows a statement of that attachment running.
bool Running(TestConnection& observer, const std::string& attachment)
{
    return observer.Scalar("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID = " +
                           attachment) != "0";
}

TEST_F(CancelTest, AStatementWaitingOnALockFailsWithTheClientsTextAndTheConnectionGoesOn)
{
    TestConnection observer(plainDriver_);
    observer.Open(Database());
    TestConnection holder(plainDriver_);
    holder.Open(Database());
    holder.Begin();
    TestStatement held = holder.Prepare(kUpdate);
    held.Execute();

    TestConnection waiter(recordingDriver_);
    waiter.Open(Database());
    const std::string attachment = AttachmentId(waiter);
    TestStatement update = waiter.Prepare(kUpdate);
    std::future<DbxResult> waiting = std::async(std::launch::async, [&] {
        int hasCursor = -1;
        return waiter.Api().execute(update.Get(), &hasCursor);
    });
    // A bounded wait: the update blocks until the holder's row is free.
    for (int polls = 0; polls < 600 && !Running(observer, attachment); ++polls) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(waiting.wait_for(0s), std::future_status::timeout) << "the update did not wait";

    EXPECT_EQ(waiter.Api().cancelOperation(waiter.Get()), DBX_OK);
    if (waiting.wait_for(60s) != std::future_status::ready) {
        holder.Rollback();  // frees the waiter, so that the test ends
        FAIL() << "the cancel did not end the wait";
    }
    EXPECT_EQ(waiting.get(), DBX_ERROR);
    EXPECT_EQ(waiter.LastError(), "operation was cancelled");

    // The connection stays open and works on: with the row free, the same
    // statement completes.
    holder.Rollback();
    EXPECT_FALSE(update.Execute());
    EXPECT_EQ(observer.Scalar("SELECT NAME FROM PRODUCT WHERE ID = 1"), "Waiting");
}

// A cancel that finds no call running is refused, rather than kept by the
// engine to fail the connection's next call.
TEST_F(CancelTest, ACancelWithNothingRunningLeavesTheNextCallAlone)
{
    TestConnection connection(plainDriver_);
    EXPECT_EQ(connection.Api().cancelOperation(connection.Get()), DBX_ERROR);
    connection.Open(Database());
    EXPECT_EQ(connection.Api().cancelOperation(connection.Get()), DBX_ERROR);
    EXPECT_EQ(connection.Scalar("SELECT COUNT(*) FROM PRODUCT"), "3");
    connection.Disconnect();
    EXPECT_EQ(connection.Api().cancelOperation(connection.Get()), DBX_ERROR);
}

}  // namespace
