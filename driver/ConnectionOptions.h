#pragma once

#include <cstdint>
#include <string>

#include "driver/DriverApi.h"
#include "driver/Generation.h"

namespace interbase {

// The options the connection hands over before connecting, and what each
// becomes for the client: the database string, the attachment's parameter
// buffer and every statement's transaction parameter buffer.
class ConnectionOptions {
public:
    // Without a "Connection Timeout" (or with one of 0 or less), an attach
    // gives up after this many seconds: a server that takes the connection
    // and never answers must not hold the program for as long as it stays.
    static constexpr std::int32_t kDefaultConnectTimeout = 30;

    // `option` is a DbxOption. Throws DriverError for an option number or an
    // isolation level it does not know.
    void Set(std::int32_t option, std::int32_t value, const char* text);

    // The database string the client attaches to, with the host and port
    // put in front of a local path, in the encoding `client` takes: UTF-8
    // from Firebird 2.5 on, the system's code page before (on Windows the
    // ANSI code page). Throws DriverError, before the client sees it, for a
    // path that code page cannot hold.
    std::string DatabaseString(const std::string& database, const Generation& client) const;
    // Name and password go in only when given, so that an embedded or
    // trusted login is not handed an empty one. Each item goes in only when
    // `client` knows it (AttachItems); the texts in the encoding the
    // database string takes, and refused in the same way (never showing
    // the password).
    std::string AttachParameters(const std::string& user, const std::string& password, const Generation& client) const;
    // The parameters of the transaction each statement runs in by itself:
    // read-only when the read-only option is set.
    std::string TransactionParameters() const;
    // The same isolation and lock waiting, read-only or read-write as asked.
    std::string TransactionParameters(bool readOnly) const;

    unsigned short Dialect() const { return static_cast<unsigned short>(dialect_); }
    bool CommitRetain() const { return commitRetain_; }
    bool TrimChar() const { return trimChar_; }
    bool ReadOnly() const { return readOnly_; }

private:
    std::string hostName_;
    std::string serverPort_;
    std::string roleName_;
    std::string characterSet_;
    // Where the connection hands nothing over: waiting on locks, read
    // committed, dialect 3, and the default connect timeout (0 stands for it).
    bool waitOnLocks_ = true;
    bool commitRetain_ = false;
    bool trimChar_ = false;
    bool readOnly_ = false;
    DbxIsolation isolation_ = DBX_READ_COMMITTED;
    std::int32_t dialect_ = 3;
    std::int32_t connectionTimeout_ = 0;
};

}  // namespace interbase
