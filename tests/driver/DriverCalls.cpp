#include "tests/driver/DriverCalls.h"

#include "platform/SharedLibrary.h"

#include <stdexcept>

DbxGetDriverFunc DriverEntry()
{
    // The initializer runs on the first call and its result is reused. If it throws, the static
    // stays uninitialized and the next call tries again.
    static const DbxGetDriverFunc entry = [] {
        // Loaded for the whole process: the entry function outlives the object.
        const auto library =
            platform::SharedLibrary::Load(DRIVER_LIBRARY_PATH, platform::SharedLibrary::Lifetime::WholeProcess);
        if (!library) {
            throw std::runtime_error(std::string("cannot load ") + DRIVER_LIBRARY_PATH);
        }
        // The cast is unchecked, so DbxGetDriverFunc must match the exported function's real
        // signature.
        auto* found = reinterpret_cast<DbxGetDriverFunc>(library->Find("getSQLDriverINTERBASE"));
        if (!found) {
            throw std::runtime_error("getSQLDriverINTERBASE is not exported");
        }
        return found;
    }();
    return entry;
}

TestDriver::TestDriver(const std::string& vendorLib)
{
    // A throw here skips the destructor, so a failed entry call must leave nothing to release.
    if (DriverEntry()(vendorLib.c_str(), "", &driver_, &api_) != DBX_OK) {
        throw std::runtime_error("The driver cannot load " + vendorLib);
    }
}

TestDriver::~TestDriver()
{
    api_->releaseDriver(driver_);
}

DbxClientInfo TestDriver::ClientInfo() const
{
    DbxClientInfo info{};
    api_->clientInfo(driver_, &info);
    return info;
}

TestConnection::TestConnection(const TestDriver& driver) : api_(driver.Api())
{
    if (api_.createConnection(driver.Get(), &connection_) != DBX_OK) {
        throw std::runtime_error("createConnection failed");
    }
}

TestConnection::~TestConnection()
{
    // This also runs after an explicit Disconnect or a failed Connect, so the driver must accept
    // disconnecting an unattached connection.
    api_.disconnect(connection_);
    api_.freeConnection(connection_);
}

void TestConnection::SetOption(DbxOption option, int32_t value, const char* text)
{
    if (api_.setOption(connection_, option, value, text) != DBX_OK) {
        throw std::runtime_error("setOption: " + LastError());
    }
}

DbxResult TestConnection::Connect(const std::string& database, const std::string& user)
{
    return api_.connect(connection_, database.c_str(), user.c_str(), "");
}

void TestConnection::Open(const std::string& database, const std::string& user)
{
    if (Connect(database, user) != DBX_OK) {
        throw std::runtime_error("connect: " + LastError());
    }
}

void TestConnection::Disconnect()
{
    api_.disconnect(connection_);
}

std::string TestConnection::LastError() const
{
    // The first call only asks for the length, without the terminator. For "deadlock" that is 8:
    // the string gets 8 characters and the second call a size of 9, the ninth byte being the
    // string's own terminator.
    std::string text(api_.lastError(connection_, nullptr, 0), '\0');
    api_.lastError(connection_, text.data(), text.size() + 1);
    return text;
}

std::vector<DbxStatusItem> TestConnection::LastErrorStatus() const
{
    std::vector<DbxStatusItem> items(api_.lastErrorStatus(connection_, nullptr, 0));
    api_.lastErrorStatus(connection_, items.data(), items.size());
    return items;
}

void TestConnection::Begin(bool readOnly)
{
    if (api_.beginTransaction(connection_, readOnly ? 1 : 0) != DBX_OK) {
        throw std::runtime_error("beginTransaction: " + LastError());
    }
}

void TestConnection::Commit()
{
    if (api_.commit(connection_) != DBX_OK) {
        throw std::runtime_error("commit: " + LastError());
    }
}

void TestConnection::Rollback()
{
    if (api_.rollback(connection_) != DBX_OK) {
        throw std::runtime_error("rollback: " + LastError());
    }
}

bool TestConnection::InTransaction() const
{
    int active = -1;
    api_.inTransaction(connection_, &active);
    return active == 1;
}

DbxDatabaseInfo TestConnection::DatabaseInfo()
{
    DbxDatabaseInfo info{};
    if (api_.databaseInfo(connection_, &info) != DBX_OK) {
        throw std::runtime_error("databaseInfo: " + LastError());
    }
    return info;
}

DbxResult TestConnection::TryPrepare(const std::string& sql, DbxStatement** statement)
{
    return api_.prepare(connection_, sql.c_str(), statement);
}

TestStatement TestConnection::Prepare(const std::string& sql)
{
    DbxStatement* statement = nullptr;
    if (TryPrepare(sql, &statement) != DBX_OK) {
        throw std::runtime_error("prepare: " + LastError());
    }
    return TestStatement(*this, statement);
}

std::vector<Row> TestConnection::Query(const std::string& sql)
{
    TestStatement statement = Prepare(sql);
    std::vector<Row> rows;
    // A statement without a result set gives an empty vector, just like a select that finds no
    // rows.
    if (statement.Execute()) {
        while (statement.Fetch()) {
            rows.push_back(statement.Values());
        }
    }
    return rows;
}

std::optional<std::string> TestConnection::Scalar(const std::string& sql)
{
    const std::vector<Row> rows = Query(sql);
    // No row is an error here, so a returned nullopt can only mean that the single value is null.
    if (rows.size() != 1 || rows[0].size() != 1) {
        throw std::runtime_error("Not one value: " + sql);
    }
    return rows[0][0];
}

TestStatement::TestStatement(const TestConnection& connection, DbxStatement* statement)
    : connection_(connection), statement_(statement)
{
}

TestStatement::TestStatement(TestStatement&& other) noexcept
    : connection_(other.connection_), statement_(other.statement_)
{
    // Without this, both destructors would free the same handle.
    other.statement_ = nullptr;
}

TestStatement::~TestStatement()
{
    Free();
}

void TestStatement::Free()
{
    if (statement_) {
        connection_.Api().freeStatement(statement_);
        statement_ = nullptr;
    }
}

void TestStatement::Check(DbxResult result) const
{
    if (result != DBX_OK) {
        throw std::runtime_error(connection_.LastError());
    }
}

bool TestStatement::Execute()
{
    int hasCursor = -1;
    Check(connection_.Api().execute(statement_, &hasCursor));
    return hasCursor == 1;
}

bool TestStatement::Fetch()
{
    int gotRow = -1;
    Check(connection_.Api().fetch(statement_, &gotRow));
    return gotRow == 1;
}

std::vector<std::string> TestStatement::ColumnNames() const
{
    std::vector<std::string> names;
    for (int32_t index = 0; index < connection_.Api().columnCount(statement_); ++index) {
        names.emplace_back(connection_.Api().columnName(statement_, index));
    }
    return names;
}

Row TestStatement::Values() const
{
    Row values;
    for (int32_t index = 0; index < connection_.Api().columnCount(statement_); ++index) {
        // A flag left at -1 would count as null, and columnText is not called for a null column.
        int isNull = -1;
        Check(connection_.Api().columnIsNull(statement_, index, &isNull));
        if (isNull) {
            values.emplace_back();
            continue;
        }
        const char* text = nullptr;
        size_t length = 0;
        Check(connection_.Api().columnText(statement_, index, &text, &length));
        // Using the length keeps zero bytes inside the text, and the copy no longer depends on the
        // driver's buffer.
        values.emplace_back(std::string(text, length));
    }
    return values;
}

void TestStatement::CloseCursor()
{
    Check(connection_.Api().closeCursor(statement_));
}
