// The driver's C interface: the one exported entry function and the table
// of calls it hands back. Everything behind it is C++; no exception crosses
// this boundary: a failure becomes DBX_ERROR, with its text and codes kept
// on the connection for lastError and lastErrorStatus.
#include <memory>
#include <new>

#include "driver/ClientLibrary.h"
#include "driver/Connection.h"
#include "driver/DriverApi.h"
#include "driver/DriverError.h"
#include "driver/Statement.h"

namespace interbase {
namespace {

// The handles the caller holds are the C++ objects' own addresses under opaque type names; these
// three casts undo the ones made where each object is created.
ClientLibrary* AsClient(DbxDriver* driver)
{
    return reinterpret_cast<ClientLibrary*>(driver);
}
Connection* AsConnection(DbxConnection* connection)
{
    return reinterpret_cast<Connection*>(connection);
}
Statement* AsStatement(DbxStatement* statement)
{
    return reinterpret_cast<Statement*>(statement);
}

// Runs `body` and turns its outcome into a result code, leaving the failure on `connection`.
// Outputs are written inside the body, so a call that throws before its assignment leaves the
// caller's variable as it was.
template <typename Body>
DbxResult Guarded(Connection& connection, Body&& body) noexcept
{
    try {
        body();
        return DBX_OK;
    } catch (const DriverError& failure) {
        // DriverError is itself a std::exception, so its handler has to come first; the other one
        // would take the text alone and lose the status codes and the lost attachment.
        connection.RecordFailure(failure);
        return failure.AttachmentLost() ? DBX_CONNECTION_LOST : DBX_ERROR;
    } catch (const std::exception& failure) {
        connection.RecordFailure(failure.what());
        return DBX_ERROR;
    }
}

std::string TextOf(const char* text)
{
    // Building a std::string from a null pointer is undefined, so an argument left out becomes an
    // empty text.
    return text ? text : "";
}

// A generation for the C interface; `name` must outlive its use.
DbxGeneration ToDbx(const Generation& generation, const std::string& name)
{
    // The family crosses as its enumerator's position: 0 for InterBase6OrFirebird1, 1 for
    // InterBase, 2 for Firebird. Reordering the enum would change what callers read.
    return DbxGeneration{static_cast<int32_t>(generation.family), generation.major, generation.minor, name.c_str()};
}

void ReleaseDriver(DbxDriver* driver)
{
    delete AsClient(driver);
}

DbxResult CreateConnection(DbxDriver* driver, DbxConnection** connection)
{
    // With no connection there is nowhere to keep a message, so running out of memory here shows
    // only as DBX_ERROR and a null handle.
    auto* created = new (std::nothrow) Connection(*AsClient(driver));
    *connection = reinterpret_cast<DbxConnection*>(created);
    return created ? DBX_OK : DBX_ERROR;
}

DbxResult SetOption(DbxConnection* connection, int32_t option, int32_t value, const char* text)
{
    Connection& target = *AsConnection(connection);
    return Guarded(target, [&] { target.Options().Set(option, value, text); });
}

DbxResult Connect(DbxConnection* connection, const char* database, const char* user, const char* password)
{
    Connection& target = *AsConnection(connection);
    return Guarded(target, [&] { target.Connect(TextOf(database), TextOf(user), TextOf(password)); });
}

DbxResult SetBlobSize(DbxConnection* connection, int32_t size)
{
    AsConnection(connection)->SetBlobSize(size);
    return DBX_OK;
}

DbxResult Prepare(DbxConnection* connection, const char* sql, DbxStatement** statement)
{
    Connection& owner = *AsConnection(connection);
    *statement = nullptr;
    // If the constructor throws, the language frees the memory and the assignment never happens,
    // so the handle stays null and the reason is found on the connection.
    return Guarded(owner, [&] { *statement = reinterpret_cast<DbxStatement*>(new Statement(owner, sql ? sql : "")); });
}

DbxResult Execute(DbxStatement* statement, int* hasCursor)
{
    Statement& target = *AsStatement(statement);
    // A statement's failures are recorded on the connection that owns it, which must therefore
    // still exist whenever a statement is used.
    return Guarded(target.Owner(), [&] { *hasCursor = target.Execute() ? 1 : 0; });
}

DbxResult Fetch(DbxStatement* statement, int* gotRow)
{
    Statement& target = *AsStatement(statement);
    // Having no row is not a failure: the result is DBX_OK with 0 in `gotRow`.
    return Guarded(target.Owner(), [&] { *gotRow = target.Fetch() ? 1 : 0; });
}

int32_t ColumnCount(DbxStatement* statement)
{
    // Needs no guard: it reads the size of the column list, which is 0 until the columns have been
    // bound.
    return AsStatement(statement)->Row().Count();
}

const char* ColumnName(DbxStatement* statement, int32_t index)
{
    Statement& target = *AsStatement(statement);
    const char* name = nullptr;
    // The result code is dropped because the function returns the name itself: an index out of
    // range gives a null pointer, with the message kept on the connection.
    Guarded(target.Owner(), [&] { name = target.Row().Name(index).c_str(); });
    return name;
}

DbxResult ColumnIsNull(DbxStatement* statement, int32_t index, int* isNull)
{
    Statement& target = *AsStatement(statement);
    return Guarded(target.Owner(), [&] { *isNull = target.Row().IsNull(index) ? 1 : 0; });
}

DbxResult ColumnText(DbxStatement* statement, int32_t index, const char** text, size_t* length)
{
    Statement& target = *AsStatement(statement);
    return Guarded(target.Owner(), [&] {
        // The caller gets a pointer into a string the driver keeps, not a buffer of its own to
        // free. The length goes with it because a value may contain zero bytes, where a C string
        // would seem to end.
        const std::string& value = target.ColumnText(index);
        *text = value.c_str();
        *length = value.size();
    });
}

DbxResult CloseCursor(DbxStatement* statement)
{
    Statement& target = *AsStatement(statement);
    return Guarded(target.Owner(), [&] { target.CloseCursor(); });
}

void FreeStatement(DbxStatement* statement)
{
    // A null handle is allowed, since deleting a null pointer does nothing.
    delete AsStatement(statement);
}

size_t LastError(DbxConnection* connection, char* buffer, size_t capacity)
{
    return AsConnection(connection)->LastError(buffer, capacity);
}

size_t LastErrorStatus(DbxConnection* connection, DbxStatusItem* items, size_t capacity)
{
    return AsConnection(connection)->LastErrorStatus(items, capacity);
}

DbxResult Disconnect(DbxConnection* connection)
{
    AsConnection(connection)->Disconnect();
    return DBX_OK;
}

void FreeConnection(DbxConnection* connection)
{
    delete AsConnection(connection);
}

void ClientInfo(DbxDriver* driver, DbxClientInfo* info)
{
    const ClientLibrary& client = *AsClient(driver);
    *info = DbxClientInfo{client.Path().c_str(), client.VersionText().c_str(),
                          ToDbx(client.ClientGeneration(), client.GenerationName()),
                          client.cancelOperation != nullptr ? 1 : 0};
}

DbxResult BeginTransaction(DbxConnection* connection, int readOnly)
{
    Connection& target = *AsConnection(connection);
    return Guarded(target, [&] { target.Begin(readOnly != 0); });
}

DbxResult Commit(DbxConnection* connection)
{
    Connection& target = *AsConnection(connection);
    return Guarded(target, [&] { target.Commit(); });
}

DbxResult Rollback(DbxConnection* connection)
{
    Connection& target = *AsConnection(connection);
    return Guarded(target, [&] { target.Rollback(); });
}

void InTransaction(DbxConnection* connection, int* active)
{
    *active = AsConnection(connection)->UserTransaction() != nullptr ? 1 : 0;
}

DbxResult DatabaseInfo(DbxConnection* connection, DbxDatabaseInfo* info)
{
    Connection& target = *AsConnection(connection);
    return Guarded(target, [&] {
        // The namespace is spelled out because this function has the same name as the type and
        // would hide it.
        const interbase::DatabaseInfo& known = target.Info();
        *info = DbxDatabaseInfo{known.ServerVersion().c_str(),
                                ToDbx(known.server, known.serverName),
                                known.odsMajor,
                                known.odsMinor,
                                known.dialect,
                                known.pageSize,
                                known.forcedWrites,
                                known.databaseFile.c_str(),
                                known.readOnly};
    });
}

DbxResult CancelOperation(DbxConnection* connection)
{
    // Cancel's own result goes straight back; as Guarded is not involved, this function records no
    // failure on the connection.
    return AsConnection(connection)->Cancel();
}

// The entries are matched to the fields of DbxDriverApi by position, so both must keep the same
// order. Swapping two calls of the same signature, such as Commit and Rollback, would compile and
// do the wrong one.
constexpr DbxDriverApi kApi = {
    DBX_DRIVER_API_VERSION,
    ReleaseDriver,
    CreateConnection,
    SetOption,
    Connect,
    SetBlobSize,
    Prepare,
    Execute,
    Fetch,
    ColumnCount,
    ColumnName,
    ColumnIsNull,
    ColumnText,
    CloseCursor,
    FreeStatement,
    LastError,
    Disconnect,
    FreeConnection,
    ClientInfo,
    BeginTransaction,
    Commit,
    Rollback,
    InTransaction,
    DatabaseInfo,
    CancelOperation,
    LastErrorStatus,
};

}  // namespace
}  // namespace interbase

// The error resource file named InterBase's message file in its day; the
// Firebird client finds its own messages, so the name is not used.
extern "C" DBX_DRIVER_EXPORT DbxResult getSQLDriverINTERBASE(const char* vendorLib, const char* /*errorResourceFile*/,
                                                             DbxDriver** driver, const DbxDriverApi** api)
{
    *driver = nullptr;
    *api = nullptr;
    // Both outputs are already null here, so a caller that gets DBX_ERROR holds neither a driver
    // nor a table.
    if (!vendorLib) {
        return DBX_ERROR;
    }
    try {
        *driver = reinterpret_cast<DbxDriver*>(new interbase::ClientLibrary(vendorLib));
    } catch (const std::exception&) {
        // The exception's text ends here, as lastError needs a connection and none can exist
        // before the driver does.
        return DBX_ERROR;
    }
    *api = &interbase::kApi;
    return DBX_OK;
}
