#include "db/ConnectFailure.h"

#include "driver/DriverApi.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

// The client's status codes, as ibase.h names and numbers them. The program
// never includes the client's header: only the driver talks to the client.
constexpr std::int64_t kIoError = 335544344;                // isc_io_error
constexpr std::int64_t kUnavailable = 335544375;            // isc_unavailable
constexpr std::int64_t kConnectReject = 335544421;          // isc_connect_reject
constexpr std::int64_t kLogin = 335544472;                  // isc_login
constexpr std::int64_t kNetLookupErr = 335544704;           // isc_net_lookup_err
constexpr std::int64_t kServiceUnknown = 335544705;         // isc_service_unknown
constexpr std::int64_t kHostUnknown = 335544706;            // isc_host_unknown
constexpr std::int64_t kNetConnectErr = 335544722;          // isc_net_connect_err
constexpr std::int64_t kNetReadErr = 335544726;             // isc_net_read_err
constexpr std::int64_t kIoOpenErr = 335544734;              // isc_io_open_err
constexpr std::int64_t kLoginSameAsRoleName = 335544745;    // isc_login_same_as_role_name
constexpr std::int64_t kLongLogin = 335544882;              // isc_long_login
constexpr std::int64_t kWirecryptIncompatible = 335545064;  // isc_wirecrypt_incompatible
constexpr std::int64_t kMissWirecrypt = 335545065;          // isc_miss_wirecrypt
constexpr std::int64_t kWirecryptKey = 335545066;           // isc_wirecrypt_key
constexpr std::int64_t kWirecryptPlugin = 335545067;        // isc_wirecrypt_plugin

// A system's error number, by the system it comes from.
struct SystemError {
    std::int32_t system;
    std::int64_t code;
};

// Linux's numbers (the client runs where the program does), and Windows'.
constexpr SystemError kFileNotFound[] = {
    {DBX_SYSTEM_UNIX, 2},   // ENOENT
    {DBX_SYSTEM_UNIX, 20},  // ENOTDIR
    {DBX_SYSTEM_WIN32, 2},  // ERROR_FILE_NOT_FOUND
    {DBX_SYSTEM_WIN32, 3},  // ERROR_PATH_NOT_FOUND
};
constexpr SystemError kNothingThere[] = {
    {DBX_SYSTEM_UNIX, 111},     // ECONNREFUSED
    {DBX_SYSTEM_UNIX, 113},     // EHOSTUNREACH
    {DBX_SYSTEM_UNIX, 101},     // ENETUNREACH
    {DBX_SYSTEM_WIN32, 10061},  // WSAECONNREFUSED
    {DBX_SYSTEM_WIN32, 10065},  // WSAEHOSTUNREACH
    {DBX_SYSTEM_WIN32, 10051},  // WSAENETUNREACH
};
constexpr SystemError kTimedOut[] = {
    {DBX_SYSTEM_UNIX, 110},     // ETIMEDOUT
    {DBX_SYSTEM_WIN32, 10060},  // WSAETIMEDOUT
};

class Codes {
public:
    explicit Codes(const EDatabaseError& failure) : failure_(failure) {}

    bool Has(std::int64_t code) const { return HasErrorCode(failure_, code); }
    bool HasAny(std::initializer_list<std::int64_t> codes) const
    {
        return std::any_of(codes.begin(), codes.end(), [&](std::int64_t code) { return Has(code); });
    }
    bool HasSystemError() const
    {
        return std::any_of(failure_.Status().begin(), failure_.Status().end(), [](const DatabaseStatusItem& item) {
            return item.kind == DatabaseStatusItem::Kind::System;
        });
    }
    template <std::size_t N>
    bool HasSystemError(const SystemError (&errors)[N]) const
    {
        return std::any_of(failure_.Status().begin(), failure_.Status().end(), [&](const DatabaseStatusItem& item) {
            return item.kind == DatabaseStatusItem::Kind::System &&
                   std::any_of(std::begin(errors), std::end(errors), [&](const SystemError& error) {
                       return error.system == item.system && error.code == item.code;
                   });
        });
    }

private:
    const EDatabaseError& failure_;
};

ConnectCause DatabaseFileCause(const Codes& codes)
{
    if (codes.HasSystemError(kFileNotFound))
        return ConnectCause::DatabaseNotFound;
    // Another system error (no right to the file, say) is no missing file.
    if (codes.Has(kIoOpenErr) && !codes.HasSystemError())
        return ConnectCause::DatabaseNotFound;
    return ConnectCause::Other;
}

ConnectCause ConnectionCause(const Codes& codes)
{
    if (codes.HasSystemError(kTimedOut))
        return ConnectCause::ServerSilent;
    if (codes.HasSystemError(kNothingThere) || !codes.HasSystemError())
        return ConnectCause::NoServer;
    return ConnectCause::Other;
}

}  // namespace

bool HasErrorCode(const EDatabaseError& failure, std::int64_t code)
{
    return std::any_of(failure.Status().begin(), failure.Status().end(), [&](const DatabaseStatusItem& item) {
        return item.kind == DatabaseStatusItem::Kind::Error && item.code == code;
    });
}

ConnectCause ConnectCauseOf(const EDatabaseError& failure)
{
    if (failure.Status().empty())
        return ConnectCause::None;
    const Codes codes(failure);
    if (codes.HasAny({kLogin, kLoginSameAsRoleName, kLongLogin}))
        return ConnectCause::WrongLogin;
    if (codes.HasAny({kWirecryptIncompatible, kMissWirecrypt, kWirecryptKey, kWirecryptPlugin}))
        return ConnectCause::WireEncryption;
    if (codes.Has(kConnectReject))
        return ConnectCause::ConnectionRejected;
    if (codes.Has(kIoError))
        return DatabaseFileCause(codes);
    if (codes.Has(kUnavailable))
        return ConnectCause::LocalProtocolUnavailable;
    if (codes.Has(kServiceUnknown))
        return ConnectCause::ServiceUnknown;
    if (codes.HasAny({kNetLookupErr, kHostUnknown}))
        return ConnectCause::HostNotFound;
    if (codes.Has(kNetConnectErr))
        return ConnectionCause(codes);
    if (codes.Has(kNetReadErr) && codes.HasSystemError(kTimedOut))
        return ConnectCause::ServerSilent;
    return ConnectCause::Other;
}

std::string_view ConnectCauseName(ConnectCause cause)
{
    switch (cause) {
    case ConnectCause::None:
        return "none";
    case ConnectCause::WrongLogin:
        return "wrong_login";
    case ConnectCause::NoServer:
        return "no_server";
    case ConnectCause::ServerSilent:
        return "server_silent";
    case ConnectCause::HostNotFound:
        return "host_not_found";
    case ConnectCause::ServiceUnknown:
        return "service_unknown";
    case ConnectCause::ConnectionRejected:
        return "connection_rejected";
    case ConnectCause::WireEncryption:
        return "wire_encryption";
    case ConnectCause::DatabaseNotFound:
        return "database_not_found";
    case ConnectCause::LocalProtocolUnavailable:
        return "local_protocol_unavailable";
    case ConnectCause::Other:
        break;
    }
    return "other";
}
