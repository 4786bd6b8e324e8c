#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <string_view>

// Whether the failure's codes hold the client's error code `code` (an
// isc_... number), as an error and not as a system's number.
bool HasErrorCode(const EDatabaseError& failure, std::int64_t code);

// Why a connect attempt failed, read from the database client's codes alone
// (EDatabaseError::Status), never from the text: the text is the client's
// wording, which changes with its release and its language.
enum class ConnectCause {
    None,                      // the failure carries no codes: the driver or the program worded it
    WrongLogin,                // the server refused the user name and password
    NoServer,                  // nothing took the connection at that address and port
    ServerSilent,              // the connection attempt timed out
    HostNotFound,              // the host name could not be looked up
    ServiceUnknown,            // the port was taken for a service name the machine does not know
    ConnectionRejected,        // the server refused the client's way of talking
    WireEncryption,            // client and server disagree on encrypting the connection
    DatabaseNotFound,          // there is no database file at that path
    LocalProtocolUnavailable,  // no way to reach a database without a server is at hand
    Other,                     // codes that say none of the above
};

// What the codes say, by the first of these that they show:
// - WrongLogin: isc_login, isc_login_same_as_role_name or isc_long_login.
// - WireEncryption: isc_wirecrypt_incompatible, isc_miss_wirecrypt,
//   isc_wirecrypt_key or isc_wirecrypt_plugin (Firebird 3 on).
// - ConnectionRejected: isc_connect_reject. A client before Firebird 3
//   gets it from a Firebird 3 server that does not take its login; every
//   client from Firebird 2.5 to 5.0 also gets it, and nothing else, from a
//   server that took the connection and did not answer within the
//   connection timeout.
// - DatabaseNotFound: isc_io_error with the system's "no such file" (ENOENT
//   or ENOTDIR from a Unix client or engine, ERROR_FILE_NOT_FOUND or
//   ERROR_PATH_NOT_FOUND from a Windows one), or with isc_io_open_err and
//   no system number at all (a server words the system's text itself and
//   sends that alone).
// - LocalProtocolUnavailable: isc_unavailable.
// - HostNotFound, ServiceUnknown: isc_net_lookup_err, with isc_service_unknown
//   for the service (InterBase's client takes the port in "host/3050:" for
//   a service name) and otherwise for the host. isc_host_unknown or
//   isc_service_unknown alone say the same.
// - NoServer, ServerSilent: isc_net_connect_err, by the system's number:
//   ECONNREFUSED, EHOSTUNREACH, ENETUNREACH and their Windows twins, or none
//   at all (the clients from Firebird 2.5 on give none), for NoServer;
//   ETIMEDOUT or WSAETIMEDOUT for ServerSilent. isc_net_read_err with a
//   timeout is ServerSilent too. A Firebird 3 client that requires wire
//   encryption gets the same isc_net_connect_err alone from a server before
//   Firebird 3, which cannot be told from no server by the codes.
// Codes that show none of these are Other; no codes at all, None.
ConnectCause ConnectCauseOf(const EDatabaseError& failure);

// The cause's name in the command line's JSON: "wrong_login", "no_server",
// and so on; "none" and "other" for those two.
std::string_view ConnectCauseName(ConnectCause cause);
