#include "cli/ResolvedConnection.h"

#include "db/IntegerText.h"
#include "db/SqlConnection.h"
#include "platform/Text.h"

namespace {

std::string Setting(const TSQLConnection& connection, const char* key)
{
    return platform::TrimmedText(connection.ParamValue(key));
}

std::optional<std::size_t> BlobLimit(const TSQLConnection& connection)
{
    const std::string value = Setting(connection, "BlobSize");
    const std::int32_t kilobytes = value.empty() ? -1 : StrToInt(value);
    if (kilobytes < 0)
        return std::nullopt;
    return static_cast<std::size_t>(kilobytes) * 1024;
}

std::string TextCharacterSet(const TSQLConnection& connection)
{
    const std::string set = Setting(connection, "ServerCharSet");
    return set.empty() || platform::EqualsIgnoringCase(set, "NONE") ? "UTF8" : set;
}

}  // namespace

ResolvedConnection ResolveConnection(TSQLConnection& connection)
{
    ResolvedConnection resolved;
    resolved.database = Setting(connection, "Database");
    const std::string dialect = Setting(connection, "SqlDialect");
    resolved.dialect = dialect.empty() ? 3 : StrToInt(dialect);
    resolved.blobLimit = BlobLimit(connection);
    resolved.textCharacterSet = TextCharacterSet(connection);
    resolved.client = connection.ClientInfo().value_or(ClientInformation{});
    resolved.server = connection.DatabaseInfo();
    return resolved;
}

int ResolvedConnection::DropDialect() const
{
    const int databaseDialect = Target().DatabaseDialect();
    if (server.can.executeStatementInDatabaseDialect)
        return databaseDialect;
    return databaseDialect == 3 && dialect == 3 ? 3 : 1;
}
