#include "driver/Capabilities.h"

namespace interbase {

namespace {

constexpr std::size_t kKilobyte = 1024;
constexpr std::size_t kMegabyte = 1024 * kKilobyte;

}  // namespace

ServerCapabilities ServerCapabilitiesOf(const Generation& server)
{
    auto from = [&](int major, int minor) { return server.IsFirebirdFrom(major, minor); };
    ServerCapabilities can;
    can.multiEventTriggers = from(1, 5);
    can.executeBlock = from(2, 0);
    can.commentOn = from(2, 0);
    can.contextVariables = from(2, 0);
    can.executeStatementInDatabaseDialect = from(2, 0);
    can.blobStringCasts = from(2, 1);
    can.monitoringTables = from(2, 1);
    can.monitoringSystemFlag = from(3, 0);
    can.cancel = from(2, 5);
    can.externalTriggers = from(3, 0);
    can.sqlSecurity = from(4, 0);
    // Up to 2.5 EXECUTE STATEMENT takes its text as a string, which holds
    // at most 32767 bytes; from 3.0 on a BLOB's text goes in whole.
    can.executeStatementBytes = !can.executeBlock ? 0 : from(3, 0) ? 10 * kMegabyte : 32767;
    // A statement's text was limited to 64 KB before Firebird 4.0.
    can.statementBytes = from(4, 0) ? 10 * kMegabyte : 64 * kKilobyte - 1;
    return can;
}

ClientCapabilities ClientCapabilitiesOf(const Generation& client)
{
    ClientCapabilities can;
    can.utf8Texts = client.IsFirebirdFrom(2, 5);
    can.keepsConnectTimeout = client.IsFirebirdFrom(3, 0);
    return can;
}

}  // namespace interbase
