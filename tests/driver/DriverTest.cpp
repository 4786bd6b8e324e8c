// The driver library driven through its C interface alone, as the
// connection drives it, against real databases opened by the embedded
// engine. Calls that reach the client go through the recording client
// where a test looks at what the database was sent; observers use the
// plain client so that their own statements stay out of the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ibase.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/driver/DriverFixture.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StartsWith;

namespace {

TEST_F(DriverTest, ConnectingToAMissingDatabaseFailsWithTheClientsMessage)
{
    const std::string missing = (database_.Directory() / "MISSING.FDB").string();
    const std::string expected = "I/O error during \"open\" operation for file \"" + missing +
                                 "\"\nError while trying to open file\nNo such file or directory";
    // Running both drivers shows that the recording client hands the client's error text through
    // unchanged.
    for (const TestDriver* driver : {&plainDriver_, &recordingDriver_}) {
        TestConnection connection(*driver);
        EXPECT_EQ(connection.Connect(missing), DBX_ERROR);
        EXPECT_EQ(connection.LastError(), expected);

        // Eight bytes hold seven characters and the terminator, so the buffer gets "I/O err". The
        // return value is still the full length of the message, which is how a caller learns how
        // much room it needs.
        char shortBuffer[8];
        EXPECT_EQ(connection.Api().lastError(connection.Get(), shortBuffer, sizeof shortBuffer), expected.size());
        EXPECT_STREQ(shortBuffer, expected.substr(0, 7).c_str());
    }
}

// A client before Firebird 2.5 on Windows words a system's error number as
// the system does, line ends and all; seen through a client library that
// fails as such a client does, each line comes without its trailing line
// ends and blanks, and a line of blanks alone is left out, so that no
// empty line shows in a box or on standard error.
TEST_F(DriverTest, AClientsLinesComeWithoutTheirTrailingLineEnds)
{
    const TestDriver failing(FAILING_CLIENT_PATH);
    TestConnection connection(failing);
    const struct {
        const char* database;
        std::string text;
    } cases[] = {
        {"old-windows-refusal", "Unable to complete network request to host \"127.0.0.1\".\n"
                                "Failed to establish a connection.\nConnection refused."},
        {"blank-line", "Unable to complete network request to host \"127.0.0.1\".\n"
                       "Error reading data from the connection."},
    };
    for (const auto& c : cases) {
        EXPECT_NE(connection.Connect(c.database), DBX_OK);
        EXPECT_EQ(connection.LastError(), c.text) << c.database;
    }
}

TEST_F(DriverTest, AStatementRefusedAtPrepareFailsOnceWithTheClientsMessage)
{
    const struct {
        std::string sql;
        std::string message;
    } cases[] = {
        {"SELECT NO_SUCH_COLUMN FROM PRODUCT",
         "Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nNO_SUCH_COLUMN\nAt line 1, column 8"},
        {"SELEC 1 FROM RDB$DATABASE",
         "Dynamic SQL Error\nSQL error code = -104\nToken unknown - line 1, column 1\nSELEC"},
    };
    TestConnection connection(recordingDriver_);
    connection.Open(Database());
    // Both cases share one connection, so the records add up: ATTACH, then PREPARE and ROLLBACK
    // for each statement. Comparing the whole list also shows that a refused prepare is not tried
    // a second time.
    std::vector<std::string> expectedRecords{Attach()};
    for (const auto& [sql, message] : cases) {
        SCOPED_TRACE(sql);
        DbxStatement* statement = nullptr;
        EXPECT_EQ(connection.TryPrepare(sql, &statement), DBX_ERROR);
        EXPECT_EQ(statement, nullptr);
        EXPECT_EQ(connection.LastError(), message);
        // The transaction the prepare ran in is ended at once.
        expectedRecords.insert(expectedRecords.end(), {"PREPARE " + sql, "ROLLBACK"});
    }
    EXPECT_THAT(Records(), ElementsAreArray(expectedRecords));
    // After two refusals the connection still works. This query comes after the log comparison
    // because it would add records itself.
    EXPECT_EQ(connection.Scalar("SELECT COUNT(*) FROM PRODUCT"), "3");
}

TEST_F(DriverTest, ASelectGivesAliasNamesNullsAndTexts)
{
    for (const bool trimChar : {false, true}) {
        SCOPED_TRACE(trimChar ? "Trim Char" : "no Trim Char");
        TestConnection connection(plainDriver_);
        connection.SetOption(DBX_OPT_TRIM_CHAR, trimChar);
        connection.Open(Database());
        TestStatement select = connection.Prepare(
            "SELECT ID AS PRODUCT_ID, NAME, CODE, SHELF, PRICE, STOCK_UNITS FROM PRODUCT ORDER BY ID");
        ASSERT_TRUE(select.Execute());
        EXPECT_THAT(select.ColumnNames(), ElementsAre("PRODUCT_ID", "NAME", "CODE", "SHELF", "PRICE", "STOCK_UNITS"));
        std::vector<Row> rows;
        while (select.Fetch()) {
            rows.push_back(select.Values());
        }
        // CODE comes back padded with blanks to 8 characters unless trimming is on: "GT-1" gets
        // four blanks and "R" gets seven. The text is taken by value because append changes it.
        const auto code = [&](std::string text) { return trimChar ? text : text.append(8 - text.size(), ' '); };
        // Row 2 must give nullopt, not empty texts, in all columns but its ID. 9000000000 does not
        // fit in 32 bits, and -0.05 must keep both its sign and the zero before the point.
        EXPECT_THAT(rows, ElementsAre(Row{"1", "Green tea", code("GT-1"), "4", "12.50", "9000000000"},
                                      Row{"2", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                                      Row{"3", "Rice", code("R"), "-2", "-0.05", "-1"}));
    }
}

// BOOLEAN (Firebird 3 and later; RDB$TRIGGERS.RDB$SQL_SECURITY from 4.0)
// as isql shows it.
TEST_F(DriverTest, ABooleanReadsAsTrueOrFalse)
{
    TestConnection connection(plainDriver_);
    connection.Open(Database());
    TestStatement select =
        connection.Prepare("SELECT TRUE AS T, FALSE AS F, CAST(NULL AS BOOLEAN) AS U FROM RDB$DATABASE");
    ASSERT_TRUE(select.Execute());
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(select.Values(), (Row{"TRUE", "FALSE", std::nullopt}));
}

TEST_F(DriverTest, ASelectWithoutRowsOpensAResultThatEndsAtOnce)
{
    TestConnection connection(plainDriver_);
    connection.Open(Database());
    TestStatement probe = connection.Prepare("SELECT * FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = 'NO_SUCH_TABLE'");
    // Execute reports a result set even when no row matches; that there are none shows only at the
    // first Fetch.
    ASSERT_TRUE(probe.Execute());
    // Every column of the catalog table is described, not just the first.
    EXPECT_GT(probe.ColumnNames().size(), 5u);
    EXPECT_THAT(probe.ColumnNames(), Contains("RDB$TRIGGER_NAME"));
    EXPECT_FALSE(probe.Fetch());
}

TEST_F(DriverTest, AStatementWithoutResultIsCommittedRightAfterExecute)
{
    // Both cases work on the same database, so each drops a different trigger; a trigger that is
    // already gone could not be dropped again.
    const struct {
        bool commitRetain;
        std::string trigger;
        std::vector<std::string> afterExecute;
        std::vector<std::string> afterFree;
    } cases[] = {
        {false, "PRODWAITTRIGGER1", {"EXECUTE", "COMMIT"}, {}},
        // The retained transaction ends with the statement; nothing is
        // left uncommitted in it.
        {true, "MEMBER_STAMP", {"EXECUTE", "COMMIT RETAINING"}, {"COMMIT"}},
    };
    TestConnection observer(plainDriver_);
    observer.Open(Database());
    for (const auto& [commitRetain, trigger, afterExecute, afterFree] : cases) {
        SCOPED_TRACE(trigger);
        // Each case records into its own file. The log has to be in place before Open, because the
        // expected list begins with the ATTACH record.
        ScopedStatementLog log(database_.Directory() / (trigger + ".log"));
        TestConnection connection(recordingDriver_);
        connection.SetOption(DBX_OPT_COMMIT_RETAIN, commitRetain);
        connection.Open(Database());
        const std::string drop = "DROP TRIGGER " + trigger + "\r\n";
        TestStatement statement = connection.Prepare(drop);
        EXPECT_FALSE(statement.Execute());
        // The statement has not been freed yet, so another connection can miss the trigger only if
        // Execute itself committed the drop.
        EXPECT_FALSE(TriggerExists(observer, trigger));

        std::vector<std::string> expected{Attach(), "PREPARE " + drop};
        expected.insert(expected.end(), afterExecute.begin(), afterExecute.end());
        EXPECT_THAT(log.Records(), ElementsAreArray(expected));
        // Freed explicitly so that the log can be read afterwards. A plain commit leaves nothing
        // to end and adds no record; after COMMIT RETAINING one more COMMIT appears.
        statement.Free();
        expected.insert(expected.end(), afterFree.begin(), afterFree.end());
        EXPECT_THAT(log.Records(), ElementsAreArray(expected));
    }
}

TEST_F(DriverTest, AResultsTransactionEndsWhenTheResultEnds)
{
    TestConnection observer(plainDriver_);
    observer.Open(Database());
    for (const bool byFree : {false, true}) {
        SCOPED_TRACE(byFree ? "freeStatement" : "closeCursor");
        TestConnection reader(recordingDriver_);
        reader.Open(Database());
        // AttachmentId runs a query on the reader, but that query's transaction has ended by the
        // time it returns. The count therefore covers only what the probe holds open.
        const std::string transactions =
            "SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = " + AttachmentId(reader);
        TestStatement probe = reader.Prepare(kProbe);
        ASSERT_TRUE(probe.Execute());
        ASSERT_TRUE(probe.Fetch());
        // One row has been fetched and the result is still open, so its transaction must be too:
        // the observer counts 1 and the last record is EXECUTE, not a commit.
        EXPECT_EQ(observer.Scalar(transactions), "1");
        EXPECT_EQ(Records().back(), "EXECUTE");

        if (byFree) {
            probe.Free();
        } else {
            probe.CloseCursor();
        }
        // The monitoring tables keep one picture for the length of a transaction. The observer
        // sees the new count because each Scalar call frees its statement and so reads in a
        // transaction of its own.
        EXPECT_EQ(observer.Scalar(transactions), "0");
        EXPECT_EQ(Records().back(), "COMMIT");
    }
}

TEST_F(DriverTest, WorkThatNeverCompletedIsRolledBackWhenTheStatementIsFreed)
{
    TestConnection connection(recordingDriver_);
    connection.Open(Database());
    const std::string neverRun = "INSERT INTO MEMBER VALUES (1, 'Ann')";
    // The insert is prepared but never executed, so the log must show a PREPARE followed directly
    // by a ROLLBACK, with no EXECUTE between them.
    connection.Prepare(neverRun).Free();

    const struct {
        std::string sql;
        std::string message;
    } refused[] = {
        {"INSERT INTO PRODUCT (ID) VALUES (1)", "violation of PRIMARY or UNIQUE KEY constraint"},
        {"DROP TRIGGER NO_SUCH_TRIGGER", "unsuccessful metadata update\nDROP TRIGGER NO_SUCH_TRIGGER failed"},
    };
    std::vector<std::string> expected{Attach(), "PREPARE " + neverRun, "ROLLBACK"};
    for (const auto& [sql, message] : refused) {
        SCOPED_TRACE(sql);
        TestStatement statement = connection.Prepare(sql);
        // Called through the function table because TestStatement::Execute would throw, while this
        // test looks at the result code and then at the error text.
        int hasCursor = -1;
        EXPECT_EQ(connection.Api().execute(statement.Get(), &hasCursor), DBX_ERROR);
        // Only the start of the message is compared; the client may add details after it.
        EXPECT_THAT(connection.LastError(), StartsWith(message));
        statement.Free();
        expected.insert(expected.end(), {"PREPARE " + sql, "EXECUTE", "ROLLBACK"});
    }
    EXPECT_THAT(Records(), ElementsAreArray(expected));
}

TEST_F(DriverTest, DisconnectEndsWhatIsStillOpenThenDetaches)
{
    TestConnection observer(plainDriver_);
    observer.Open(Database());
    TestConnection connection(recordingDriver_);
    connection.Open(Database());
    const std::string attachments =
        "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = " + AttachmentId(connection);
    TestStatement reading = connection.Prepare(kProbe);
    ASSERT_TRUE(reading.Execute());
    // Prepared and never executed, so the rows of MEMBER stay. Its transaction is open all the
    // same, next to the one the probe's result holds.
    TestStatement pending = connection.Prepare("DELETE FROM MEMBER");

    connection.Disconnect();
    EXPECT_EQ(observer.Scalar(attachments), "0");
    const std::vector<std::string> records = Records();
    // The open result is committed, the statement that never ran is rolled back, and only then
    // does the connection detach. Only the last three records are compared, since AttachmentId has
    // logged its own statements before them. The observer's count stays out of the log because it
    // uses the plain client.
    EXPECT_THAT(std::vector(records.end() - 3, records.end()), ElementsAre("COMMIT", "ROLLBACK", "DETACH"));
    // The statements are freed after the disconnect, as a caller may do.
}

TEST_F(DriverTest, ConnectionOptionsReachTheDatabase)
{
    // Both queries ask the engine about the transaction they run in, so they show what the driver
    // really requested and not what the option was set to.
    const std::string isolation = "SELECT RDB$GET_CONTEXT('SYSTEM', 'ISOLATION_LEVEL') FROM RDB$DATABASE";
    const std::string lockTimeout = "SELECT RDB$GET_CONTEXT('SYSTEM', 'LOCK_TIMEOUT') FROM RDB$DATABASE";
    struct Option {
        DbxOption option;
        int32_t value;
        const char* text;
    };
    // A case without options pins a default: READ COMMITTED, and a lock timeout of -1, which is
    // waiting without limit; 0 is not waiting at all. A dirty read also ends up as READ COMMITTED,
    // as the engine has no weaker level. The last case sets six options together and expects them
    // to be accepted and to leave the isolation alone.
    const struct {
        std::vector<Option> options;
        std::string user;
        std::string sql;
        std::string expected;
    } cases[] = {
        {{}, "SYSDBA", isolation, "READ COMMITTED"},
        {{{DBX_OPT_TRANS_ISOLATION, DBX_REPEATABLE_READ, nullptr}}, "SYSDBA", isolation, "SNAPSHOT"},
        {{{DBX_OPT_TRANS_ISOLATION, DBX_DIRTY_READ, nullptr}}, "SYSDBA", isolation, "READ COMMITTED"},
        {{}, "SYSDBA", lockTimeout, "-1"},
        {{{DBX_OPT_WAIT_ON_LOCKS, 0, nullptr}}, "SYSDBA", lockTimeout, "0"},
        {{{DBX_OPT_SERVER_CHARSET, 0, "UTF8"}},
         "SYSDBA",
         "SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM MON$ATTACHMENTS A JOIN RDB$CHARACTER_SETS C"
         " ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION",
         "UTF8"},
        {{{DBX_OPT_ROLE_NAME, 0, "CLERK"}}, "JOE", "SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE", "CLERK"},
        // Dialect 1 reads a double-quoted text as a string, dialect 3 as a name.
        {{{DBX_OPT_SQL_DIALECT, 1, nullptr}}, "SYSDBA", "SELECT \"dialect one\" FROM RDB$DATABASE", "dialect one"},
        {{{DBX_OPT_AUTO_COMMIT, 1, nullptr},
          {DBX_OPT_BLOCKING_MODE, 1, nullptr},
          {DBX_OPT_OS_AUTHENTICATION, 1, nullptr},
          {DBX_OPT_MULTIPLE_TRANSACTION, 1, nullptr},
          {DBX_OPT_CUSTOM_STRING, 0, "anything"},
          {DBX_OPT_CONNECTION_TIMEOUT, 5, nullptr}},
         "SYSDBA",
         isolation,
         "READ COMMITTED"},
    };
    for (const auto& [options, user, sql, expected] : cases) {
        SCOPED_TRACE(sql + " as " + user);
        TestConnection connection(plainDriver_);
        // Options are set before Open because some of them, such as the role, travel in the attach
        // parameters and would come too late afterwards.
        for (const Option& option : options) {
            connection.SetOption(option.option, option.value, option.text);
        }
        connection.Open(Database(), user);
        EXPECT_EQ(connection.Scalar(sql), expected);
    }
}

TEST_F(DriverTest, HostNameAndPortGoInFrontOfALocalPath)
{
    // Port 1 has no server behind it, so each attach is refused at once;
    // only the database string it was attempted with matters here.
    const struct {
        std::string host;
        std::string port;
        std::string database;
        std::string attached;
    } cases[] = {
        {"", "", "/data/POSDATA.FDB", "/data/POSDATA.FDB"},
        {"127.0.0.1", "1", "/data/POSDATA.FDB", "127.0.0.1/1:/data/POSDATA.FDB"},
        {"127.0.0.1", "", "/nonexistent/POSDATA.FDB", "127.0.0.1:/nonexistent/POSDATA.FDB"},
        {"", "1", "/data/POSDATA.FDB", "/data/POSDATA.FDB"},
        {"127.0.0.1", "2", "localhost/1:/data/POSDATA.FDB", "localhost/1:/data/POSDATA.FDB"},
        {"127.0.0.1", "1", "C:\\Tavlin\\Data\\POSDATA.GDB", "127.0.0.1/1:C:\\Tavlin\\Data\\POSDATA.GDB"},
    };
    for (const auto& [host, port, database, attached] : cases) {
        SCOPED_TRACE(attached);
        // All cases use the same file name, and each expects exactly one record, so a new log must
        // not show the records of the case before it.
        ScopedStatementLog log(database_.Directory() / "attach.log");
        TestConnection connection(recordingDriver_);
        // An empty host or port in the table means that the option is never set, not that it is
        // set to an empty text.
        if (!host.empty()) {
            connection.SetOption(DBX_OPT_HOST_NAME, 0, host.c_str());
        }
        if (!port.empty()) {
            connection.SetOption(DBX_OPT_SERVER_PORT, 0, port.c_str());
        }
        connection.Connect(database);
        EXPECT_THAT(log.Records(), ElementsAre("ATTACH " + attached));
    }
}

TEST_F(DriverTest, AnOptionNumberOutsideTheListIsRefused)
{
    TestConnection connection(plainDriver_);
    // SetOption would throw on the refusal, so the table's function is called directly to see the
    // result code.
    EXPECT_EQ(connection.Api().setOption(connection.Get(), 99, 1, nullptr), DBX_ERROR);
    EXPECT_EQ(connection.LastError(), "Unknown connection option 99");
    // The refused option must not spoil the connection: it can still be opened and queried
    // afterwards.
    connection.Open(Database());
    EXPECT_EQ(connection.Scalar("SELECT COUNT(*) FROM PRODUCT"), "3");
}

// The connection can only tell a lost attachment from any other failure by
// the result: DBX_CONNECTION_LOST for the client's codes of a server, a
// network or an attachment gone, whichever call meets them.
TEST_F(DriverTest, AFailureThatShowsTheAttachmentGoneIsReportedAsLost)
{
    // The same call appears with different codes and the same code under different calls, which
    // shows that the code alone decides. A lock conflict and a bad statement handle stay
    // DBX_ERROR, since neither says that the attachment is gone.
    const struct {
        const char* call;
        ISC_STATUS code;
        DbxResult result;
        const char* text;
    } cases[] = {
        {"isc_dsql_execute", isc_net_write_err, DBX_CONNECTION_LOST, "Error writing data to the connection."},
        {"isc_dsql_execute", isc_lock_conflict, DBX_ERROR, "lock conflict on no wait transaction"},
        {"isc_dsql_fetch", isc_net_read_err, DBX_CONNECTION_LOST, "Error reading data from the connection."},
        {"isc_dsql_fetch", isc_att_shutdown, DBX_CONNECTION_LOST, "connection shutdown"},
        {"isc_start_multiple", isc_lost_db_connection, DBX_CONNECTION_LOST, "connection lost to database"},
        {"isc_dsql_prepare", isc_bad_db_handle, DBX_CONNECTION_LOST, "invalid database handle (no active connection)"},
        {"DSQL_close", isc_net_read_err, DBX_CONNECTION_LOST, "Error reading data from the connection."},
        {"DSQL_close", isc_bad_stmt_handle, DBX_ERROR, "invalid statement handle"},
    };
    for (const auto& c : cases) {
        const std::string fault = FaultAt(c.call, 1, c.code);
        SCOPED_TRACE(fault);
        TestConnection connection(recordingDriver_);
        connection.Open(Database());
        // Set after Open, so the fault meets the probe's calls and not the attach. It is destroyed
        // before the connection, so the disconnect at the end of the case runs without it.
        ScopedEnvironmentVariable injected(kFaultVariable, fault);
        DbxStatement* statement = nullptr;
        // A fault in isc_start_multiple or isc_dsql_prepare shows up here. The statement is then
        // not usable, and the block below is skipped.
        DbxResult result = connection.TryPrepare(kProbe, &statement);
        if (result == DBX_OK) {
            int flag = 0;
            const DbxDriverApi& api = connection.Api();
            result = api.execute(statement, &flag);
            // Each step runs only while the one before succeeded, so `result` keeps the first
            // failure and no later call can replace its error text.
            result = result == DBX_OK ? api.fetch(statement, &flag) : result;
            result = result == DBX_OK ? api.closeCursor(statement) : result;
            // The statement is freed before LastError is read below, so freeing it must leave the
            // text of the failure in place.
            api.freeStatement(statement);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(connection.LastError(), c.text);
    }
}

// A commit the client refuses leaves the drop undone: the driver rolls it
// back at once instead of leaving it pending, with its locks, until the
// statement is freed.
TEST_F(DriverTest, ARefusedCommitIsRolledBackAtOnce)
{
    TestConnection observer(plainDriver_);
    observer.Open(Database());
    TestConnection connection(recordingDriver_);
    connection.Open(Database());
    const std::string drop = "DROP TRIGGER PRODWAITTRIGGER1\r\n";
    TestStatement statement = connection.Prepare(drop);
    // The fault hits the first commit only. The variable stays set during the second Execute
    // further down, whose commit goes through.
    ScopedEnvironmentVariable fault(kFaultVariable, FaultAt("isc_commit_transaction", 1, isc_deadlock));

    int hasCursor = -1;
    EXPECT_EQ(connection.Api().execute(statement.Get(), &hasCursor), DBX_ERROR);
    EXPECT_EQ(connection.LastError(), "deadlock");
    // The refused COMMIT is logged before its FAULT, and the ROLLBACK follows although the
    // statement has not been freed.
    EXPECT_THAT(Records(), ElementsAre(Attach(), "PREPARE " + drop, "EXECUTE", "COMMIT", "FAULT", "ROLLBACK"));
    // A drop still pending would look the same to the observer, which sees committed work only; it
    // is the ROLLBACK in the log that tells the two apart.
    EXPECT_TRUE(TriggerExists(observer, "PRODWAITTRIGGER1"));

    // Executed again, the statement runs in a new transaction and completes.
    EXPECT_FALSE(statement.Execute());
    EXPECT_FALSE(TriggerExists(observer, "PRODWAITTRIGGER1"));
}

TEST_F(DriverTest, TheRecordingClientLogsTheExactBytesAndForwards)
{
    {
        // The inner scope destroys the statement and then the connection, so that DETACH is
        // already in the log when the records are read.
        TestConnection connection(recordingDriver_);
        connection.Open(Database());
        TestStatement probe = connection.Prepare(kProbe);
        ASSERT_TRUE(probe.Execute());
        ASSERT_TRUE(probe.Fetch());
        const std::vector<std::string> names = probe.ColumnNames();
        // The column is looked up by name because SELECT * leaves the order to the catalog. If the
        // name is missing, the result equals names.size(), and the assertion stops the test before
        // that is used as an index.
        const auto column = std::find(names.begin(), names.end(), "RDB$TRIGGER_NAME") - names.begin();
        ASSERT_LT(column, static_cast<std::ptrdiff_t>(names.size()));
        // Optional fails on a null, and StartsWith allows for blanks that pad the name in its
        // catalog column.
        EXPECT_THAT(probe.Values()[column], ::testing::Optional(StartsWith("PRODWAITTRIGGER1")));
        probe.CloseCursor();
    }
    // The probe's line ends must come back byte for byte inside one record. Freeing the statement
    // after CloseCursor adds nothing, so there is a single COMMIT.
    EXPECT_THAT(Records(), ElementsAre(Attach(), "PREPARE " + kProbe, "EXECUTE", "COMMIT", "DETACH"));
    EXPECT_THAT(PreparedStatements(Records()), ElementsAre(kProbe));
}

}  // namespace
