#include "driver/Capabilities.h"

namespace interbase {

namespace {

// A statement's text: 64 KB less one byte up to 2.5, on the client's side
// and the server's; 10 MB from 3.0 on (a longer one is refused: "SQL
// statement is too long. Maximum size is 10485760 bytes.").
constexpr std::size_t kShortStatement = 65535;
constexpr std::size_t kLongStatement = 10485760;

}  // namespace

ServerCapabilities ServerCapabilitiesOf(const Generation& server)
{
    auto from = [&](int major, int minor) { return server.IsFirebirdFrom(major, minor); };
    ServerCapabilities can;
    can.multiEventTriggers = from(1, 5);
    can.executeBlock = from(2, 0);
    can.commentOn = from(2, 0);
    can.executeStatementInDatabaseDialect = from(2, 0);
    can.blobStringCasts = from(2, 1);
    can.catalogCharacterSet = from(4, 0) ? "UTF8" : "UNICODE_FSS";
    can.monitoringTables = from(2, 1);
    can.monitoringSystemFlag = from(3, 0);
    can.externalTriggers = from(3, 0);
    can.sqlSecurity = from(4, 0);
    can.legacyBinding = from(4, 0);
    can.adminRole = from(2, 5);
    can.anyTablePrivileges = from(3, 0);
    can.systemPrivileges = from(4, 0);
    // Up to 2.5 EXECUTE STATEMENT takes its text as a string, which holds
    // at most 32767 bytes ("blob truncation when converting to a string");
    // from 3.0 on a BLOB's text goes in whole, as long as a statement may be.
    can.executeStatementBytes = !can.executeBlock ? 0 : from(3, 0) ? kLongStatement : 32767;
    can.statementBytes = from(3, 0) ? kLongStatement : kShortStatement;
    return can;
}

ClientCapabilities ClientCapabilitiesOf(const Generation& client)
{
    ClientCapabilities can;
    can.utf8Texts = client.IsFirebirdFrom(2, 5);
    can.keepsConnectTimeout = client.IsFirebirdFrom(3, 0);
    can.statementBytes = client.IsFirebirdFrom(3, 0) ? kLongStatement : kShortStatement;
    can.booleanColumns = client.IsFirebirdFrom(3, 0);
    return can;
}

}  // namespace interbase
