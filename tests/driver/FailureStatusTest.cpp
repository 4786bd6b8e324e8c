// The codes of a failure, as lastErrorStatus gives them beside lastError's
// text: from the client's status vector, for a failed connect and for a
// statement's failures alike; none for a failure the driver words itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ibase.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/driver/DriverFixture.h"
#include "tests/fixtures/LoopbackPort.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using FailureStatusTest = DriverTest;

DbxStatusItem Error(std::int64_t code)
{
    return {DBX_STATUS_ERROR, 0, code};
}

DbxStatusItem System(DbxSystemKind system, std::int64_t code)
{
    return {DBX_STATUS_SYSTEM, system, code};
}

// What the installed client gives for a connect that cannot be made: the
// codes in order, the operating system's number included where the client
// gives one (the embedded engine's ENOENT; a refused port's errno the
// client leaves out).
TEST_F(FailureStatusTest, AFailedConnectGivesTheClientsCodesInOrder)
{
    const std::string missing = (database_.Directory() / "MISSING.FDB").string();
    const struct {
        std::string database;
        std::vector<DbxStatusItem> status;
    } cases[] = {
        {missing, {Error(isc_io_error), Error(isc_io_open_err), System(DBX_SYSTEM_UNIX, ENOENT)}},
        {"127.0.0.1/" + std::to_string(FreeLoopbackPort()) + ":" + missing,
         {Error(isc_network_error), Error(isc_net_connect_err)}},
        {"emptytrigger-no-such-host.invalid:" + missing,
         {Error(isc_network_error), Error(isc_net_lookup_err), Error(isc_host_unknown)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database);
        TestConnection connection(plainDriver_);
        EXPECT_NE(connection.Connect(c.database), DBX_OK);
        EXPECT_EQ(connection.LastErrorStatus(), c.status);
    }
}

// The call copies what fits and tells how many there are, as lastError
// does with its text.
TEST_F(FailureStatusTest, TheCodesAreCopiedUpToTheRoomGiven)
{
    TestConnection connection(plainDriver_);
    ASSERT_EQ(connection.Connect((database_.Directory() / "MISSING.FDB").string()), DBX_ERROR);
    const DbxDriverApi& api = connection.Api();
    EXPECT_EQ(api.lastErrorStatus(connection.Get(), nullptr, 0), 3u);
    const DbxStatusItem untouched{-1, -1, -1};
    DbxStatusItem items[3] = {untouched, untouched, untouched};
    EXPECT_EQ(api.lastErrorStatus(connection.Get(), items, 2), 3u);
    EXPECT_THAT(items, ElementsAre(Error(isc_io_error), Error(isc_io_open_err), untouched));
}

// A statement's failure keeps its codes, whichever call meets it; a
// failure the driver words itself has none, and is the last one from then
// on.
TEST_F(FailureStatusTest, StatementFailuresKeepTheirCodesAndTheDriversOwnHaveNone)
{
    TestConnection connection(recordingDriver_);
    connection.Open(Database());
    DbxStatement* refused = nullptr;
    ASSERT_EQ(connection.TryPrepare("SELEC 1 FROM RDB$DATABASE", &refused), DBX_ERROR);
    EXPECT_EQ(connection.LastErrorStatus(), (std::vector{Error(isc_dsql_error), Error(isc_sqlerr),
                                                         Error(isc_dsql_token_unk_err), Error(isc_random)}));

    const struct {
        const char* call;
        ISC_STATUS code;
    } faults[] = {{"isc_dsql_execute", isc_lock_conflict},
                  {"isc_dsql_fetch", isc_net_read_err},
                  {"isc_commit_transaction", isc_deadlock}};
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.call);
        TestStatement probe = connection.Prepare(kProbe);
        const ScopedEnvironmentVariable injected(kFaultVariable, FaultAt(fault.call, 1, fault.code));
        int flag = 0;
        DbxResult result = connection.Api().execute(probe.Get(), &flag);
        result = result == DBX_OK ? connection.Api().fetch(probe.Get(), &flag) : result;
        result = result == DBX_OK ? connection.Api().closeCursor(probe.Get()) : result;
        EXPECT_NE(result, DBX_OK);
        EXPECT_EQ(connection.LastErrorStatus(), (std::vector{Error(fault.code)}));
    }

    EXPECT_EQ(connection.Api().commit(connection.Get()), DBX_ERROR);
    EXPECT_EQ(connection.LastError(), "No transaction is active");
    EXPECT_THAT(connection.LastErrorStatus(), IsEmpty());
}

// Vectors the installed client never gives, through a client library that
// fails with them: an old Windows client's refused port, and one entry of
// every argument kind. Every kind is stepped over by its width, every
// system's number kept, up to the warnings.
TEST_F(FailureStatusTest, EveryKindOfEntryIsSteppedOverAndEverySystemsNumberKept)
{
    const TestDriver failing(FAILING_CLIENT_PATH);
    TestConnection connection(failing);
    EXPECT_EQ(connection.Connect("old-windows-refusal"), DBX_CONNECTION_LOST);
    EXPECT_EQ(connection.LastErrorStatus(),
              (std::vector{Error(isc_network_error), Error(isc_net_connect_err), System(DBX_SYSTEM_WIN32, 10061)}));

    EXPECT_EQ(connection.Connect("every-kind"), DBX_ERROR);
    EXPECT_EQ(connection.LastErrorStatus(), (std::vector{Error(isc_io_error), Error(isc_io_open_err),
                                                         System(DBX_SYSTEM_WIN32, 3), System(DBX_SYSTEM_UNIX, 2)}));
}

}  // namespace
