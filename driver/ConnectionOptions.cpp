#include "driver/ConnectionOptions.h"

#include <ibase.h>

#include "driver/AttachItems.h"
#include "driver/DriverError.h"
#include "driver/ParameterBuffer.h"
#include "platform/CodePage.h"
#include "platform/SystemCodePage.h"

#include <optional>

namespace interbase {

namespace {

std::string TextOf(const char* text)
{
    return text ? text : "";
}

// Whether the database string already says where the server is: a
// "host:path" or "host/port:path" form, a "\\host\path" UNC form or a
// "protocol://" form. A single letter before the colon is a Windows drive.
bool NamesHost(const std::string& database)
{
    if (database.starts_with("\\\\") || database.find("://") != std::string::npos) {
        return true;
    }
    const auto colon = database.find(':');
    return colon != std::string::npos && colon > 1;
}

// A setting, in the system's code page, as `client` takes text: in UTF-8
// where the client is told so (Firebird 2.5 and later). Older clients take
// the file name and the login as the system names files, and pass them on
// unchanged: on Windows in the ANSI code page, elsewhere in UTF-8
// (platform::InSystemCodePage). A text that code page cannot hold is
// refused here, before the client is called: a name the server cannot read
// fails the connection's first step, and these clients cannot read that
// refusal (a Firebird 3 or later server's): they end the whole program.
// `what` names the setting for the refusal; `shown` says whether the value
// may go in it (never a password's).
std::string ClientText(const std::string& setting, const Generation& client, const std::string& what, bool shown)
{
    if (ClientTakesAttachItem(isc_dpb_utf8_filename, client)) {
        return platform::ToUtf8(setting);
    }
    if (std::optional<std::string> text = platform::InSystemCodePage(setting)) {
        return *std::move(text);
    }
    throw DriverError(what + (shown ? " \"" + setting + "\"" : std::string()) +
                      " cannot be handed to this client library (" + client.Name() + "), which takes it in " +
                      platform::SystemCodePageName() +
                      ", the system's code page, and that code page cannot hold it: write it in that code page, or "
                      "use a Firebird 2.5 or later client library, which takes it in UTF-8");
}

}  // namespace

// The number stays a number until it is known to be one of the options: an
// enum variable holding a value outside its enumerators is undefined.
void ConnectionOptions::Set(std::int32_t option, std::int32_t value, const char* text)
{
    switch (option) {
    case DBX_OPT_HOST_NAME:
        hostName_ = TextOf(text);
        break;
    case DBX_OPT_SERVER_PORT:
        serverPort_ = TextOf(text);
        break;
    case DBX_OPT_ROLE_NAME:
        roleName_ = TextOf(text);
        break;
    case DBX_OPT_SERVER_CHARSET:
        characterSet_ = TextOf(text);
        break;
    case DBX_OPT_WAIT_ON_LOCKS:
        waitOnLocks_ = value != 0;
        break;
    case DBX_OPT_COMMIT_RETAIN:
        commitRetain_ = value != 0;
        break;
    case DBX_OPT_TRIM_CHAR:
        trimChar_ = value != 0;
        break;
    case DBX_OPT_READ_ONLY:
        readOnly_ = value != 0;
        break;
    case DBX_OPT_TRANS_ISOLATION:
        if (value != DBX_READ_COMMITTED && value != DBX_REPEATABLE_READ && value != DBX_DIRTY_READ) {
            throw DriverError("Unknown isolation level " + std::to_string(value));
        }
        isolation_ = static_cast<DbxIsolation>(value);
        break;
    case DBX_OPT_SQL_DIALECT:
        // The client judges the value: an unknown dialect fails the attach
        // with the client's own message.
        dialect_ = value;
        break;
    case DBX_OPT_CONNECTION_TIMEOUT:
        connectionTimeout_ = value;
        break;
    // Accepted, with nothing to do in Firebird:
    // - AutoCommit: every statement is committed when it completes anyway.
    // - BlockingMode: the client's calls always block until the server answers.
    // - OS Authentication: Firebird offers it (trusted authentication) only
    //   between Windows machines; elsewhere the login is user and password.
    // - Multiple Transaction: each statement runs in a transaction of its own.
    // - Custom String: the client has no free-form connection text to put it in.
    case DBX_OPT_AUTO_COMMIT:
    case DBX_OPT_BLOCKING_MODE:
    case DBX_OPT_OS_AUTHENTICATION:
    case DBX_OPT_MULTIPLE_TRANSACTION:
    case DBX_OPT_CUSTOM_STRING:
        break;
    default:
        throw DriverError("Unknown connection option " + std::to_string(option));
    }
}

// A Database that already names its server is used as it stands, host name
// and port ignored: it is the more specific of the two settings. A port
// without a host name is ignored as well, since without a host the database
// is opened by the engine inside this process and no port is involved.
std::string ConnectionOptions::DatabaseString(const std::string& database, const Generation& client) const
{
    std::string name = database;
    if (!hostName_.empty() && !NamesHost(database)) {
        std::string server = hostName_;
        if (!serverPort_.empty()) {
            server += "/" + serverPort_;
        }
        name = server + ":" + name;
    }
    return ClientText(name, client, "The database path", true);
}

std::string ConnectionOptions::AttachParameters(const std::string& user, const std::string& password,
                                                const Generation& client) const
{
    ParameterBuffer dpb(isc_dpb_version1);
    const auto text = [&](int tag, const std::string& value) {
        if (ClientTakesAttachItem(tag, client)) {
            dpb.AddText(tag, value);
        }
    };
    const auto integer = [&](int tag, std::int32_t value) {
        if (ClientTakesAttachItem(tag, client)) {
            dpb.AddInteger(tag, value);
        }
    };
    // Where the client knows the tag, the file name and the login texts are
    // UTF-8. Without it a Firebird client converts them from the character
    // set of the process's locale, which fails for any non-ASCII text under
    // the C locale ("Bad international character in tag isc_dpb_password")
    // and garbles what the locale reads differently; with it they reach the
    // server as given. A server compares a password in UTF-8, as it was
    // stored. The tag is one with an empty value, not a bare tag: version 1
    // reads a length after it.
    text(isc_dpb_utf8_filename, "");
    if (!user.empty()) {
        text(isc_dpb_user_name, ClientText(user, client, "The user name", true));
    }
    if (!password.empty()) {
        text(isc_dpb_password, ClientText(password, client, "The password", false));
    }
    if (!roleName_.empty()) {
        text(isc_dpb_sql_role_name, ClientText(roleName_, client, "The role name", true));
    }
    if (!characterSet_.empty()) {
        text(isc_dpb_lc_ctype, characterSet_);
    }
    integer(isc_dpb_sql_dialect, dialect_);
    // Seconds. It bounds the attach as a whole, the wait for the server's
    // answer included, not just the opening of the network connection.
    integer(isc_dpb_connect_timeout, connectionTimeout_ > 0 ? connectionTimeout_ : kDefaultConnectTimeout);
    return dpb.Bytes();
}

std::string ConnectionOptions::TransactionParameters() const
{
    return TransactionParameters(readOnly_);
}

std::string ConnectionOptions::TransactionParameters(bool readOnly) const
{
    ParameterBuffer tpb(isc_tpb_version3);
    // Read-only is the database's own refusal of every change, metadata
    // included, rather than a promise of the program's.
    tpb.AddTag(readOnly ? isc_tpb_read : isc_tpb_write);
    if (isolation_ == DBX_REPEATABLE_READ) {
        tpb.AddTag(isc_tpb_concurrency);
    } else {
        // Firebird never shows uncommitted data, so dirty read gets the
        // nearest it has: read committed reading the latest committed
        // version of a row without waiting for a pending change to it,
        // which is what a dirty reader is spared as well.
        tpb.AddTag(isc_tpb_read_committed);
        tpb.AddTag(isc_tpb_rec_version);
    }
    tpb.AddTag(waitOnLocks_ ? isc_tpb_wait : isc_tpb_nowait);
    return tpb.Bytes();
}

}  // namespace interbase
