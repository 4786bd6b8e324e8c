#include "driver/Statement.h"

#include "driver/BlobText.h"
#include "driver/Connection.h"

namespace interbase {

Statement::Statement(Connection& connection, const char* sql) : connection_(connection), client_(connection.Client())
{
    const unsigned short dialect = connection_.Options().Dialect();
    transaction_.emplace(client_, connection_.Database(), connection_.Options().TransactionParameters());
    handle_.emplace(client_, connection_.Database());
    // Length 0: the client takes the text up to its NUL, byte for byte.
    client_.Check(client_.dsqlPrepare, transaction_->Handle(), handle_->Get(), static_cast<unsigned short>(0), sql,
                  dialect, row_.Descriptor());
    if (row_.Grow()) {
        client_.Check(client_.dsqlDescribe, handle_->Get(), dialect, row_.Descriptor());
    }
    row_.Bind();
    returnsRows_ = ReturnsRows();
    connection_.Register(this);
}

Statement::~Statement()
{
    Release();
    connection_.Unregister(this);
}

isc_stmt_handle* Statement::Handle()
{
    if (!handle_) {
        throw DriverError("The statement was released when its connection closed");
    }
    return handle_->Get();
}

// Decided by the statement's type rather than by its output columns, since
// a procedure call can have output columns without opening a result set.
bool Statement::ReturnsRows()
{
    const char items[] = {isc_info_sql_stmt_type};
    char answer[16] = {};
    client_.Check(client_.dsqlSqlInfo, Handle(), static_cast<short>(sizeof items), items,
                  static_cast<short>(sizeof answer), answer);
    if (answer[0] != isc_info_sql_stmt_type) {
        throw DriverError("The client did not tell the statement's type");
    }
    const auto length = static_cast<short>(client_.vaxInteger(answer + 1, 2));
    const ISC_LONG type = client_.vaxInteger(answer + 3, length);
    return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

bool Statement::Execute()
{
    isc_stmt_handle* statement = Handle();
    // A statement executed again after its commit runs in a new transaction.
    if (!transaction_) {
        transaction_.emplace(client_, connection_.Database(), connection_.Options().TransactionParameters());
    }
    retained_ = false;
    client_.Check(client_.dsqlExecute, transaction_->Handle(), statement, connection_.Options().Dialect(),
                  static_cast<const XSQLDA*>(nullptr));
    if (returnsRows_) {
        cursorOpen_ = true;
        return true;
    }
    Complete();
    return false;
}

bool Statement::Fetch()
{
    ISC_STATUS_ARRAY status{};
    const ISC_STATUS result = client_.dsqlFetch(status, Handle(), connection_.Options().Dialect(), row_.Descriptor());
    constexpr ISC_STATUS kEndOfResult = 100;
    if (result == kEndOfResult) {
        return false;
    }
    if (result != 0) {
        throw DriverError(client_.Message(status));
    }
    return true;
}

const std::string& Statement::ColumnText(std::int32_t index)
{
    return row_.Text(index, connection_.Options().TrimChar(), [this](const ISC_QUAD& id) {
        // A BLOB id is good only in the transaction that fetched it.
        if (!cursorOpen_ || !transaction_) {
            throw DriverError("A BLOB can be read only while its result set is open");
        }
        return ReadBlobText(client_, connection_.Database(), transaction_->Handle(), id, connection_.BlobLimit());
    });
}

void Statement::CloseCursor()
{
    if (!cursorOpen_) {
        return;
    }
    cursorOpen_ = false;
    handle_->CloseCursor();
    Complete();
}

void Statement::Complete()
{
    if (connection_.Options().CommitRetain()) {
        transaction_->CommitRetaining();
        retained_ = true;
    } else {
        transaction_->Commit();
        transaction_.reset();
    }
}

void Statement::Release() noexcept
{
    try {
        CloseCursor();
        if (transaction_ && retained_) {
            transaction_->Commit();
        }
    } catch (const std::exception&) {
        // Nothing to report to; the rollback below ends what is left.
    }
    cursorOpen_ = false;
    handle_.reset();
    transaction_.reset();
}

}  // namespace interbase
