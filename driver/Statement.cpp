#include "driver/Statement.h"

#include "driver/BlobText.h"
#include "driver/Connection.h"
#include "driver/InfoAnswer.h"

namespace interbase {

Statement::Statement(Connection& connection, const char* sql) : connection_(connection), client_(connection.Client())
{
    const unsigned short dialect = connection_.Options().Dialect();
    Transaction* user = connection_.UserTransaction();
    if (!user) {
        transaction_.emplace(client_, connection_.Database(), connection_.Options().TransactionParameters());
    }
    handle_.emplace(client_, connection_.Database());
    // Length 0: the client takes the text up to its NUL, byte for byte.
    client_.Check(client_.dsqlPrepare, user ? user->Handle() : transaction_->Handle(), handle_->Get(),
                  static_cast<unsigned short>(0), sql, dialect, row_.Descriptor());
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
    const std::optional<std::int32_t> type = LeadingInfoInteger(answer, sizeof answer, isc_info_sql_stmt_type);
    if (!type) {
        throw DriverError("The client did not tell the statement's type");
    }
    return *type == isc_info_sql_stmt_select || *type == isc_info_sql_stmt_select_for_upd;
}

bool Statement::Execute()
{
    if (Transaction* user = connection_.UserTransaction()) {
        return ExecuteInUserTransaction(*user);
    }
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
        cursorInUserTransaction_ = false;
        return true;
    }
    Complete();
    return false;
}

bool Statement::ExecuteInUserTransaction(Transaction& user)
{
    isc_stmt_handle* statement = Handle();
    // The statement's own transaction, from a prepare before the user's
    // began, holds nothing uncommitted: it ends rather than stay open beside.
    Abandon();
    client_.Check(client_.dsqlExecute, user.Handle(), statement, connection_.Options().Dialect(),
                  static_cast<const XSQLDA*>(nullptr));
    cursorOpen_ = returnsRows_;
    cursorInUserTransaction_ = returnsRows_;
    return returnsRows_;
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
        throw client_.Failure(status);
    }
    return true;
}

const std::string& Statement::ColumnText(std::int32_t index)
{
    return row_.Text(index, connection_.Options().TrimChar(), [this](const ISC_QUAD& id) {
        // A BLOB id is good only in the transaction that fetched it.
        Transaction* fetchedIn = cursorInUserTransaction_ ? connection_.UserTransaction()
                                 : transaction_           ? &*transaction_
                                                          : nullptr;
        if (!cursorOpen_ || !fetchedIn) {
            throw DriverError("A BLOB can be read only while its result set is open");
        }
        return ReadBlobText(client_, connection_.Database(), fetchedIn->Handle(), id, connection_.BlobLimit());
    });
}

void Statement::CloseCursor()
{
    if (!cursorOpen_) {
        return;
    }
    cursorOpen_ = false;
    if (cursorInUserTransaction_) {
        // The transaction is the user's to end.
        handle_->CloseCursor();
        return;
    }
    try {
        handle_->CloseCursor();
    } catch (const DriverError&) {
        // The result never ended as it should: its transaction is rolled
        // back at once, which ends the cursor as well.
        Abandon();
        throw;
    }
    Complete();
}

void Statement::EndUserTransactionResult() noexcept
{
    if (!cursorOpen_ || !cursorInUserTransaction_) {
        return;
    }
    cursorOpen_ = false;
    try {
        handle_->CloseCursor();
    } catch (const DriverError&) {
        // The transaction's end closes it all the same.
    }
}

void Statement::Complete()
{
    try {
        if (connection_.Options().CommitRetain()) {
            transaction_->CommitRetaining();
            retained_ = true;
        } else {
            transaction_->Commit();
            transaction_.reset();
        }
    } catch (const DriverError&) {
        // A refused commit leaves the effect uncommitted. It is rolled back
        // now rather than when the statement is released, so that it holds
        // no locks while the user reads the failure.
        Abandon();
        throw;
    }
}

void Statement::Abandon() noexcept
{
    transaction_.reset();
    retained_ = false;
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
