// A stand-in driver library that records what the connection hands it: the
// client library name, every option in order, the login, and the BLOB size.
// It reaches no database; connect succeeds unless the database is "refuse"
// (a failure with a text and no codes), "refuse-silently" (neither) or
// "refuse-with-codes" (a text and StatusWithCodes's codes), and prepare,
// transactions and database information always fail with a fixed text. It
// names no client library and cancels nothing. Tests load it by file name
// exactly as the real driver is loaded, so the whole connect procedure runs.
#include "driver/DriverApi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

struct DbxDriver {};
struct DbxConnection {
    std::string lastError;
    std::vector<DbxStatusItem> lastStatus;
};

namespace {

// More codes than any client's status vector holds, so that a caller's
// first room is not enough, with a kind no driver gives (0) among them.
std::vector<DbxStatusItem> StatusWithCodes()
{
    std::vector<DbxStatusItem> status;
    for (int64_t i = 0; i < 12; ++i) {
        status.push_back({DBX_STATUS_ERROR, 0, 335544721 + i});
        status.push_back({DBX_STATUS_SYSTEM, DBX_SYSTEM_UNIX, 100 + i});
    }
    status.insert(status.begin() + 1, {0, 0, 7});
    status.push_back({DBX_STATUS_SYSTEM, DBX_SYSTEM_WIN32, 10061});
    return status;
}

void Record(const std::string& line)
{
    const char* path = std::getenv("EMPTYTRIGGER_DRIVER_LOG");
    if (!path)
        return;
    if (FILE* file = std::fopen(path, "ab")) {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}

void ReleaseDriver(DbxDriver* driver)
{
    Record("release");
    delete driver;
}

DbxResult CreateConnection(DbxDriver*, DbxConnection** connection)
{
    *connection = new DbxConnection;
    return DBX_OK;
}

DbxResult SetOption(DbxConnection*, int32_t option, int32_t value, const char* text)
{
    Record("option " + std::to_string(option) + " " + (text ? std::string("'") + text + "'" : std::to_string(value)));
    return DBX_OK;
}

DbxResult Connect(DbxConnection* connection, const char* database, const char* user, const char* password)
{
    Record(std::string("connect '") + database + "' '" + user + "' '" + password + "'");
    connection->lastStatus.clear();
    if (std::strcmp(database, "refuse-with-codes") == 0) {
        connection->lastError = "refused with codes by the recording driver";
        connection->lastStatus = StatusWithCodes();
        return DBX_ERROR;
    }
    if (std::strcmp(database, "refuse") == 0) {
        connection->lastError = "refused by the recording driver";
        return DBX_ERROR;
    }
    if (std::strcmp(database, "refuse-silently") == 0)
        return DBX_ERROR;
    return DBX_OK;
}

DbxResult SetBlobSize(DbxConnection*, int32_t size)
{
    Record("blob size " + std::to_string(size));
    return DBX_OK;
}

DbxResult Prepare(DbxConnection* connection, const char*, DbxStatement**)
{
    connection->lastError = "no statements here";
    return DBX_ERROR;
}

DbxResult Unsupported(DbxStatement*, int*)
{
    return DBX_ERROR;
}
int32_t NoColumns(DbxStatement*)
{
    return 0;
}
const char* NoName(DbxStatement*, int32_t)
{
    return nullptr;
}
DbxResult NoNull(DbxStatement*, int32_t, int*)
{
    return DBX_ERROR;
}
DbxResult NoText(DbxStatement*, int32_t, const char**, size_t*)
{
    return DBX_ERROR;
}
DbxResult NoCursor(DbxStatement*)
{
    return DBX_OK;
}
void NoStatement(DbxStatement*)
{
}

size_t LastError(DbxConnection* connection, char* buffer, size_t capacity)
{
    if (capacity > 0) {
        const size_t n = std::min(capacity - 1, connection->lastError.size());
        std::memcpy(buffer, connection->lastError.data(), n);
        buffer[n] = '\0';
    }
    return connection->lastError.size();
}

size_t LastErrorStatus(DbxConnection* connection, DbxStatusItem* items, size_t capacity)
{
    std::copy_n(connection->lastStatus.begin(), std::min(capacity, connection->lastStatus.size()), items);
    return connection->lastStatus.size();
}

DbxResult Disconnect(DbxConnection*)
{
    Record("disconnect");
    return DBX_OK;
}

void FreeConnection(DbxConnection* connection)
{
    delete connection;
}

void ClientInfo(DbxDriver*, DbxClientInfo* info)
{
    *info = DbxClientInfo{"", "", {DBX_FAMILY_INTERBASE6_OR_FIREBIRD1, 6, 0, "InterBase 6.x or Firebird 1.0"}, 0};
}

DbxResult NoTransactions(DbxConnection* connection)
{
    connection->lastError = "no transactions here";
    return DBX_ERROR;
}
DbxResult NoTransaction(DbxConnection* connection, int)
{
    return NoTransactions(connection);
}
void NeverInTransaction(DbxConnection*, int* active)
{
    *active = 0;
}

DbxResult NoDatabaseInfo(DbxConnection* connection, DbxDatabaseInfo*)
{
    connection->lastError = "no database here";
    return DBX_ERROR;
}

DbxResult NoCancel(DbxConnection*)
{
    return DBX_NOT_SUPPORTED;
}

// clang-format off
const DbxDriverApi kApi = {
    DBX_DRIVER_API_VERSION, ReleaseDriver, CreateConnection, SetOption, Connect, SetBlobSize,
    Prepare, Unsupported, Unsupported, NoColumns, NoName, NoNull, NoText, NoCursor, NoStatement,
    LastError, Disconnect, FreeConnection,
    ClientInfo, NoTransaction, NoTransactions, NoTransactions, NeverInTransaction, NoDatabaseInfo, NoCancel,
    LastErrorStatus,
};
// clang-format on

}  // namespace

extern "C" DBX_DRIVER_EXPORT DbxResult getSQLDriverINTERBASE(const char* vendorLib, const char* errorResourceFile,
                                                             DbxDriver** driver, const DbxDriverApi** api)
{
    Record(std::string("init '") + vendorLib + "' '" + errorResourceFile + "'");
    if (std::strcmp(vendorLib, "refuse") == 0)
        return DBX_ERROR;
    *driver = new DbxDriver;
    *api = &kApi;
    return DBX_OK;
}
