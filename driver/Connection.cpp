#include "driver/Connection.h"

#include <algorithm>
#include <cstring>

#include "driver/Capabilities.h"
#include "driver/Statement.h"
#include "driver/StatementHandle.h"
#include "platform/CodePage.h"

namespace interbase {

Connection::~Connection()
{
    Disconnect();
}

void Connection::Connect(const std::string& database, const std::string& user, const std::string& password)
{
    const Generation& generation = client_.ClientGeneration();
    const std::string name = options_.DatabaseString(database, generation);
    const std::string parameters = options_.AttachParameters(user, password, generation);
    // Even a UTF-8 file name goes through the character set of the thread's
    // locale on its way to the file system, once in the client and once in
    // an embedded engine, and each fixes that set at its first conversion
    // for the life of the process. Under C, the locale of a program that
    // never set one, no name with a letter beyond ASCII would open. Only
    // this thread's locale changes, so connections on other threads are not
    // touched.
    const platform::ScopedUtf8Locale utf8;
    // Length 0: the client takes the name up to its NUL.
    client_.Check(client_.attachDatabase, static_cast<short>(0), name.c_str(), &database_,
                  static_cast<short>(parameters.size()), parameters.data());
    cancelHandle_ = database_;
    try {
        BindLaterTypesForTheClient();
    } catch (...) {
        Disconnect();
        throw;
    }
}

// From Firebird 4 on, RDB$TRIGGERS has a BOOLEAN column (RDB$SQL_SECURITY),
// which a client before Firebird 3 cannot describe: every SELECT * of the
// catalog would fail at its prepare. Such a server hands such a client the
// column as its clients knew it, once told so for the attachment.
void Connection::BindLaterTypesForTheClient()
{
    if (ClientCapabilitiesOf(client_.ClientGeneration()).booleanColumns ||
        !ServerCapabilitiesOf(Info().server).legacyBinding) {
        return;
    }
    static constexpr char kBindLegacy[] = "SET BIND OF BOOLEAN TO LEGACY";
    Transaction transaction(client_, &database_, options_.TransactionParameters(true));
    StatementHandle statement(client_, &database_);
    client_.Check(client_.dsqlPrepare, transaction.Handle(), statement.Get(), static_cast<unsigned short>(0),
                  kBindLegacy, options_.Dialect(), static_cast<XSQLDA*>(nullptr));
    client_.Check(client_.dsqlExecute, transaction.Handle(), statement.Get(), options_.Dialect(),
                  static_cast<XSQLDA*>(nullptr));
    transaction.Commit();
}

void Connection::Disconnect() noexcept
{
    cancelHandle_ = 0;
    for (Statement* statement : statements_) {
        statement->Release();
    }
    userTransaction_.reset();
    info_.reset();
    if (database_ != 0) {
        ClientLibrary::Attempt(client_.detachDatabase, &database_);
        database_ = 0;
    }
}

void Connection::Begin(bool readOnly)
{
    if (userTransaction_) {
        throw DriverError("A transaction is active already");
    }
    if (!readOnly && options_.ReadOnly()) {
        throw DriverError("The connection is read-only");
    }
    userTransaction_.emplace(client_, &database_, options_.TransactionParameters(readOnly));
}

void Connection::Commit()
{
    Transaction& user = ActiveUserTransaction();
    EndUserResults();
    user.Commit();
    userTransaction_.reset();
}

void Connection::Rollback()
{
    Transaction& user = ActiveUserTransaction();
    EndUserResults();
    user.Rollback();
    userTransaction_.reset();
}

Transaction& Connection::ActiveUserTransaction()
{
    if (!userTransaction_) {
        throw DriverError("No transaction is active");
    }
    return *userTransaction_;
}

void Connection::EndUserResults() noexcept
{
    for (Statement* statement : statements_) {
        statement->EndUserTransactionResult();
    }
}

const DatabaseInfo& Connection::Info()
{
    if (!info_) {
        DatabaseInfo info;
        AskDatabaseInfo(DatabaseInfoItems(), info);
        if (Generation::FromVersionText(info.versionText).IsFirebird()) {
            AskDatabaseInfo(FirebirdVersionItems(), info);
        }
        info.Settle();
        info_ = info;
    }
    return *info_;
}

void Connection::AskDatabaseInfo(std::string_view items, DatabaseInfo& info)
{
    if (!client_.databaseInfo) {
        throw DriverError("The client library lacks isc_database_info");
    }
    // The answer's room is a signed 16-bit number.
    constexpr std::size_t kLargestRoom = 32767;
    for (std::size_t room = 512;; room = std::min(room * 4, kLargestRoom)) {
        std::string answer(room, '\0');
        client_.Check(client_.databaseInfo, &database_, static_cast<short>(items.size()), items.data(),
                      static_cast<short>(answer.size()), answer.data());
        if (ReadDatabaseInfo(answer.data(), answer.size(), info)) {
            return;
        }
        if (room == kLargestRoom) {
            throw DriverError("The server's answer about the database does not fit");
        }
    }
}

DbxResult Connection::Cancel() const noexcept
{
    if (!client_.cancelOperation) {
        return DBX_NOT_SUPPORTED;
    }
    isc_db_handle handle = cancelHandle_;
    if (handle == 0) {
        return DBX_ERROR;
    }
    // The running call then fails with the client's own text ("operation
    // was cancelled"); the attachment stays usable.
    ISC_STATUS_ARRAY status{};
    return client_.cancelOperation(status, &handle, static_cast<ISC_USHORT>(fb_cancel_raise)) == 0 ? DBX_OK : DBX_ERROR;
}

// A negative size is no limit at all.
void Connection::SetBlobSize(std::int32_t kilobytes)
{
    blobLimit_ = kilobytes < 0 ? SIZE_MAX : static_cast<std::size_t>(kilobytes) * 1024;
}

void Connection::RecordFailure(const DriverError& failure) noexcept
{
    try {
        lastError_ = failure.what();
        lastStatus_ = failure.Status();
    } catch (const std::exception&) {
        lastError_.clear();
        lastStatus_.clear();
    }
}

void Connection::RecordFailure(const char* text) noexcept
{
    lastStatus_.clear();
    try {
        lastError_ = text;
    } catch (const std::exception&) {
        lastError_.clear();
    }
}

std::size_t Connection::LastError(char* buffer, std::size_t capacity) const
{
    if (buffer && capacity > 0) {
        const std::size_t copied = std::min(lastError_.size(), capacity - 1);
        std::memcpy(buffer, lastError_.data(), copied);
        buffer[copied] = '\0';
    }
    return lastError_.size();
}

std::size_t Connection::LastErrorStatus(DbxStatusItem* items, std::size_t capacity) const
{
    if (items) {
        std::copy_n(lastStatus_.begin(), std::min(lastStatus_.size(), capacity), items);
    }
    return lastStatus_.size();
}

void Connection::Register(Statement* statement)
{
    statements_.push_back(statement);
}

void Connection::Unregister(Statement* statement)
{
    std::erase(statements_, statement);
}

}  // namespace interbase
