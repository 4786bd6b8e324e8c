#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "driver/DriverApi.h"
#include "tests/driver/StatusItemPrinting.h"

// The driver as the connection sees it: libdbexpint.so loaded by absolute
// path and reached only through its entry function and DriverApi.h. The
// wrappers own their handles; the calls whose failure a test looks at
// return DbxResult, the others throw std::runtime_error with lastError's
// text so that a test reads as the steps it takes.

// The driver's entry function; the library stays loaded for the process.
DbxGetDriverFunc DriverEntry();

class TestDriver {
public:
    explicit TestDriver(const std::string& vendorLib);
    ~TestDriver();

    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    DbxDriver* Get() const { return driver_; }
    const DbxDriverApi& Api() const { return *api_; }
    DbxClientInfo ClientInfo() const;

private:
    DbxDriver* driver_ = nullptr;
    const DbxDriverApi* api_ = nullptr;
};

class TestStatement;

using Row = std::vector<std::optional<std::string>>;

class TestConnection {
public:
    explicit TestConnection(const TestDriver& driver);
    // Disconnects, then frees the connection.
    ~TestConnection();

    TestConnection(const TestConnection&) = delete;
    TestConnection& operator=(const TestConnection&) = delete;

    DbxConnection* Get() const { return connection_; }
    const DbxDriverApi& Api() const { return api_; }

    void SetOption(DbxOption option, int32_t value, const char* text = nullptr);
    DbxResult Connect(const std::string& database, const std::string& user = "SYSDBA");
    // Connect that throws.
    void Open(const std::string& database, const std::string& user = "SYSDBA");
    void Disconnect();
    std::string LastError() const;
    // Every code of the last failure (lastErrorStatus).
    std::vector<DbxStatusItem> LastErrorStatus() const;

    // The caller's transaction, each throwing with lastError's text.
    void Begin(bool readOnly = false);
    void Commit();
    void Rollback();
    bool InTransaction() const;
    DbxDatabaseInfo DatabaseInfo();

    DbxResult TryPrepare(const std::string& sql, DbxStatement** statement);
    TestStatement Prepare(const std::string& sql);
    // Prepares, executes and fetches every row, then frees the statement.
    std::vector<Row> Query(const std::string& sql);
    // The one value of a query that yields one row of one column.
    std::optional<std::string> Scalar(const std::string& sql);

private:
    const DbxDriverApi& api_;
    DbxConnection* connection_ = nullptr;
};

class TestStatement {
public:
    TestStatement(const TestConnection& connection, DbxStatement* statement);
    // Frees the statement unless Free ran.
    ~TestStatement();

    TestStatement(TestStatement&& other) noexcept;
    TestStatement& operator=(TestStatement&&) = delete;

    DbxStatement* Get() const { return statement_; }

    // True when it opened a result set.
    bool Execute();
    bool Fetch();
    std::vector<std::string> ColumnNames() const;
    // Of the current row; nullopt for null.
    Row Values() const;
    void CloseCursor();
    void Free();

private:
    void Check(DbxResult result) const;

    const TestConnection& connection_;
    DbxStatement* statement_;
};
