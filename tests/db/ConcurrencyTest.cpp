// Connections on several threads at once, each its own with the driver
// loaded by name, and the one call meant for another thread: cancelling the
// statement a connection's thread waits on.
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "platform/Exception.h"
#include "removal/TriggerRemoval.h"
#include "tests/db/ShopFixture.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A connection as the command line sets one up: definition files named
// outright rather than through the registry, which is the process's, the
// driver by its bare name and the installed client.
class OwnConnection {
public:
    explicit OwnConnection(const std::string& database)
    {
        const std::string connections =
            WriteFile(files_.Path() / "dbxconnections.ini", ConnectionSection(database).Text());
        const std::string drivers = WriteFile(files_.Path() / "dbxdrivers.ini", DriverSection());
        connection.SetConnectionDefinitionsPath(connections);
        connection.DriverDefinitionsPath = drivers;
    }

private:
    TempDirectory files_;

public:
    TSQLConnection connection;
};

// Four connections, each on its own thread and its own copy of the shop's
// database, run the whole removal at the same time: each ends as a run on
// its own would, and the client and the database tell each the same.
TEST(ConcurrencyTest, ConnectionsOnSeveralThreadsEachRunTheirOwnRemoval)
{
    constexpr int kThreads = 4;
    std::vector<std::unique_ptr<TestDatabase>> databases;
    for (int i = 0; i < kThreads; ++i)
        databases.push_back(std::make_unique<TestDatabase>());

    struct Outcome {
        std::optional<Failure> failure;
        std::string client;
        int dialect = 0;
    };
    std::vector<std::future<Outcome>> runs;
    for (int i = 0; i < kThreads; ++i) {
        runs.push_back(std::async(std::launch::async, [path = databases[i]->Path()] {
            OwnConnection own(path);
            TSQLQuery query(own.connection);
            TriggerRemoval removal(query);
            Outcome outcome;
            outcome.failure = FailureOf([&] {
                removal.RemoveListedTriggers();
                // A second walk finds every listed trigger gone.
                removal.RemoveListedTriggers();
                outcome.dialect = own.connection.DatabaseInfo().sqlDialect;
            });
            outcome.client = own.connection.ClientInfo().value_or(ClientInformation{}).generation.Name();
            return outcome;
        }));
    }
    for (int i = 0; i < kThreads; ++i) {
        SCOPED_TRACE("thread " + std::to_string(i));
        const Outcome outcome = runs[i].get();
        EXPECT_EQ(outcome.failure, std::nullopt);
        EXPECT_EQ(outcome.client, "Firebird 3.0");
        EXPECT_EQ(outcome.dialect, 3);
        EXPECT_EQ(databases[i]->Triggers(), TestDatabase::SurvivingTriggers());
    }
}

// Whether the monitoring table shows a statement of that attachment running.
bool Running(TSQLQuery& observer, const std::string& attachment)
{
    observer.ClearText();
    observer.AddLine("SELECT COUNT(*) AS RUNNING FROM MON$STATEMENTS");
    observer.AddLine("WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID = " + attachment);
    observer.Open();
    const bool running = observer.FieldByName("RUNNING").AsString != "0";
    observer.Close();
    return running;
}

// A statement waiting on a row that another attachment has changed (the
// definition's WaitOnLocks=True) is cancelled from a second thread: it
// fails with the client's text, and the connection stays open and usable.
TEST(ConcurrencyTest, AStatementWaitingOnALockIsCancelledFromAnotherThread)
{
    const TestDatabase database;
    database.Execute("CREATE TABLE COUNTER (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER)");
    database.Execute("INSERT INTO COUNTER VALUES (1, 0)");
    const std::string update = "UPDATE COUNTER SET N = N + 1 WHERE ID = 1";

    OwnConnection holder(database.Path());
    TSQLQuery holding(holder.connection);
    holder.connection.StartTransaction(false);
    holding.AddLine(update);
    holding.ExecSQL();

    OwnConnection waiter(database.Path());
    TSQLQuery waiting(waiter.connection);
    waiting.AddLine("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE");
    waiting.Open();
    const std::string attachment = waiting.FieldByName("ID").AsString;
    waiting.ClearText();
    waiting.AddLine(update);
    // Nothing to cancel before the statement runs.
    EXPECT_FALSE(waiter.connection.CancelOperation());

    std::future<std::optional<Failure>> run =
        std::async(std::launch::async, [&] { return FailureOf([&] { waiting.ExecSQL(); }); });
    OwnConnection observer(database.Path());
    TSQLQuery observing(observer.connection);
    for (int polls = 0; polls < 600 && !Running(observing, attachment); ++polls)
        std::this_thread::sleep_for(50ms);
    ASSERT_EQ(run.wait_for(0s), std::future_status::timeout) << "the update did not wait";

    EXPECT_TRUE(waiter.connection.CancelOperation());
    if (run.wait_for(60s) != std::future_status::ready) {
        holder.connection.Rollback();  // frees the waiter, so that the test ends
        FAIL() << "the cancel did not end the wait";
    }
    EXPECT_EQ(run.get(), (Failure{"EDatabaseError", "operation was cancelled"}));
    EXPECT_TRUE(waiter.connection.Connected());

    // Once the row is free, the same query runs on the same connection.
    holder.connection.Rollback();
    EXPECT_EQ(FailureOf([&] { waiting.ExecSQL(); }), std::nullopt);
    observing.ClearText();
    observing.AddLine("SELECT N FROM COUNTER");
    observing.Open();
    EXPECT_EQ(observing.FieldByName("N").AsString, "1");
}

}  // namespace
