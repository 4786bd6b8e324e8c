// Why a connect failed, told from the client's codes alone: the codes
// reaching the failure from the driver, the causes the installed client
// gives for real (a port where nothing listens, a host name that does not
// exist, a missing database file, a server that never answers), and a
// table of the codes other clients give, which this machine's cannot.
#include "db/ConnectFailure.h"
#include "tests/db/ShopFixture.h"
#include "tests/db/StatusItemPrinting.h"
#include "tests/fixtures/LoopbackPort.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <ibase.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

using Kind = DatabaseStatusItem::Kind;

DatabaseStatusItem Error(std::int64_t code)
{
    return {Kind::Error, code, 0};
}

DatabaseStatusItem Unix(std::int64_t code)
{
    return {Kind::System, code, DBX_SYSTEM_UNIX};
}

DatabaseStatusItem Windows(std::int64_t code)
{
    return {Kind::System, code, DBX_SYSTEM_WIN32};
}

// What the installed Firebird 3 client gives, as the program receives it.
// A server that takes the connection and never answers is, by its codes, a
// rejection: the client gives isc_connect_reject alone once the
// connection timeout ends its wait, as every client from 2.5 to 5.0 does.
TEST(ConnectCauseTest, TheInstalledClientsFailuresAreToldByTheirCodes)
{
    TestDatabase database;
    const SilentPort silent;
    const struct {
        const char* name;
        std::string databaseString;
        ConnectCause cause;
        std::vector<DatabaseStatusItem> status;
    } cases[] = {
        {"nothing listens on the port",
         "127.0.0.1/" + std::to_string(FreeLoopbackPort()) + ":" + database.Path(),
         ConnectCause::NoServer,
         {Error(isc_network_error), Error(isc_net_connect_err)}},
        {"no such host",
         "emptytrigger-no-such-host.invalid:" + database.Path(),
         ConnectCause::HostNotFound,
         {Error(isc_network_error), Error(isc_net_lookup_err), Error(isc_host_unknown)}},
        {"no such embedded file",
         database.Path() + ".missing",
         ConnectCause::DatabaseNotFound,
         {Error(isc_io_error), Error(isc_io_open_err), Unix(ENOENT)}},
        {"a server that never answers",
         "127.0.0.1/" + std::to_string(silent.Port()) + ":" + database.Path(),
         ConnectCause::ConnectionRejected,
         {Error(isc_connect_reject)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shop shop(database.Path(), [&](IniFiles& files) {
            files.WriteConnections(ConnectionSection(c.databaseString).Set("Connection Timeout", "1").Text());
        });
        const EDatabaseError failure = OpenFailure(shop);
        EXPECT_EQ(failure.Status(), c.status) << failure.Message();
        EXPECT_EQ(ConnectCauseOf(failure), c.cause) << failure.Message();
    }
}

// The codes of clients and servers that no test here runs, as each was
// seen to give them (the Windows clients of Firebird 1.5 to 2.1 and of
// InterBase 7.1, the clients and servers of Firebird 2.5, 4.0 and 5.0), and
// of failures no test here can bring about.
TEST(ConnectCauseTest, TheCodesAloneNameTheCause)
{
    const struct {
        const char* name;
        std::vector<DatabaseStatusItem> status;
        ConnectCause cause;
    } cases[] = {
        {"no codes", {}, ConnectCause::None},
        {"a wrong password", {Error(isc_login)}, ConnectCause::WrongLogin},
        {"a user named as a role", {Error(isc_login_same_as_role_name)}, ConnectCause::WrongLogin},
        {"a user name too long", {Error(isc_long_login)}, ConnectCause::WrongLogin},
        {"a refused port, Firebird 2.5 on",
         {Error(isc_network_error), Error(isc_net_connect_err)},
         ConnectCause::NoServer},
        {"a refused port, an old Windows client",
         {Error(isc_network_error), Error(isc_net_connect_err), Windows(10061)},
         ConnectCause::NoServer},
        {"a refused port, an old Linux client",
         {Error(isc_network_error), Error(isc_net_connect_err), Unix(ECONNREFUSED)},
         ConnectCause::NoServer},
        {"no route to the host",
         {Error(isc_network_error), Error(isc_net_connect_err), Unix(EHOSTUNREACH)},
         ConnectCause::NoServer},
        {"no route to the network, Windows",
         {Error(isc_network_error), Error(isc_net_connect_err), Windows(10051)},
         ConnectCause::NoServer},
        {"a connect timed out",
         {Error(isc_network_error), Error(isc_net_connect_err), Unix(ETIMEDOUT)},
         ConnectCause::ServerSilent},
        {"a connect timed out, Windows",
         {Error(isc_network_error), Error(isc_net_connect_err), Windows(10060)},
         ConnectCause::ServerSilent},
        {"a read timed out",
         {Error(isc_network_error), Error(isc_net_read_err), Unix(ETIMEDOUT)},
         ConnectCause::ServerSilent},
        // Windows' 110 is ERROR_OPEN_FAILED, not a timeout.
        {"Windows' 110", {Error(isc_network_error), Error(isc_net_connect_err), Windows(110)}, ConnectCause::Other},
        {"another system error",
         {Error(isc_network_error), Error(isc_net_connect_err), Unix(EPERM)},
         ConnectCause::Other},
        {"a host not found, Firebird 2.5",
         {Error(isc_network_error), Error(isc_net_lookup_err)},
         ConnectCause::HostNotFound},
        {"a host not found",
         {Error(isc_network_error), Error(isc_net_lookup_err), Error(isc_host_unknown)},
         ConnectCause::HostNotFound},
        {"a port taken for a service name, InterBase 7.1",
         {Error(isc_network_error), Error(isc_net_lookup_err), Error(isc_service_unknown)},
         ConnectCause::ServiceUnknown},
        {"an old client at a Firebird 3 server", {Error(isc_connect_reject)}, ConnectCause::ConnectionRejected},
        {"wire encryption required", {Error(isc_miss_wirecrypt)}, ConnectCause::WireEncryption},
        // A Firebird 3 client that requires it, at a server that has it off.
        {"wire encryption refused", {Error(isc_wirecrypt_incompatible)}, ConnectCause::WireEncryption},
        {"an unknown encryption key", {Error(isc_wirecrypt_key)}, ConnectCause::WireEncryption},
        {"an unknown encryption plugin", {Error(isc_wirecrypt_plugin)}, ConnectCause::WireEncryption},
        {"a missing file on a server", {Error(isc_io_error), Error(isc_io_open_err)}, ConnectCause::DatabaseNotFound},
        {"a missing file, Windows",
         {Error(isc_io_error), Error(isc_io_open_err), Windows(2)},
         ConnectCause::DatabaseNotFound},
        {"a missing folder, Windows",
         {Error(isc_io_error), Error(isc_io_open_err), Windows(3)},
         ConnectCause::DatabaseNotFound},
        {"a file in place of a folder",
         {Error(isc_io_error), Error(isc_io_open_err), Unix(ENOTDIR)},
         ConnectCause::DatabaseNotFound},
        {"a file without the right to it",
         {Error(isc_io_error), Error(isc_io_open_err), Unix(EACCES)},
         ConnectCause::Other},
        {"a failed read", {Error(isc_io_error), Error(isc_io_read_err)}, ConnectCause::Other},
        {"no local protocol", {Error(isc_unavailable)}, ConnectCause::LocalProtocolUnavailable},
        {"not a database", {Error(isc_bad_db_format)}, ConnectCause::Other},
        {"a system error alone", {Unix(ENOENT)}, ConnectCause::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConnectCauseOf(EDatabaseError("any text", c.status)), c.cause) << c.name;
    }
}

TEST(ConnectCauseTest, EachCauseHasANameOfItsOwn)
{
    const struct {
        ConnectCause cause;
        const char* name;
    } cases[] = {
        {ConnectCause::None, "none"},
        {ConnectCause::WrongLogin, "wrong_login"},
        {ConnectCause::NoServer, "no_server"},
        {ConnectCause::ServerSilent, "server_silent"},
        {ConnectCause::HostNotFound, "host_not_found"},
        {ConnectCause::ServiceUnknown, "service_unknown"},
        {ConnectCause::ConnectionRejected, "connection_rejected"},
        {ConnectCause::WireEncryption, "wire_encryption"},
        {ConnectCause::DatabaseNotFound, "database_not_found"},
        {ConnectCause::LocalProtocolUnavailable, "local_protocol_unavailable"},
        {ConnectCause::Other, "other"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectCauseName(c.cause), c.name);
}

}  // namespace
