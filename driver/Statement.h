#pragma once

#include <optional>
#include <string>

#include "driver/OutputRow.h"
#include "driver/StatementHandle.h"
#include "driver/Transaction.h"

namespace interbase {

class Connection;

// A prepared statement with the transaction its effect runs in.
//
// While the user of the driver has a transaction active on the connection
// (Connection::Begin), the statement prepares and runs in that one, and
// nothing is committed or rolled back here: a failure leaves the
// transaction to the user, and ending it ends the statement's result.
//
// Otherwise each statement carries its own transaction: started when the
// statement is prepared (the client prepares within a transaction),
// committed as soon as the statement's effect is complete. That is right
// after execute for a statement without a result set, and when the result
// set ends (CloseCursor, or Release) for one with a result set. Whatever
// never completed (a failed execute, a statement prepared and never
// executed) is rolled back when the statement is released; a transaction
// whose commit or whose result's close the client refused is rolled back at
// once.
//
// With CommitRetain the commits are commit-retaining: the effect is made
// permanent while the transaction stays open for the statement's next
// execute. Release then ends that transaction with a plain commit (there is
// nothing uncommitted left in it), and a connection releases its statements
// before it detaches, so no transaction outlives its attachment.
class Statement {
public:
    // Prepares `sql` exactly as given. Throws DriverError with the client's
    // message; a failed prepare leaves nothing behind on the server.
    Statement(Connection& connection, const char* sql);
    ~Statement();

    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True when it opened a result set.
    bool Execute();
    // False at the end of the result set.
    bool Fetch();
    // Ends the result set, and commits its own transaction; nothing when no
    // result set is open.
    void CloseCursor();
    // Ends a result set that runs in the user's transaction, which is about
    // to end; a failure is not reported, since ending the transaction ends
    // the result as well.
    void EndUserTransactionResult() noexcept;
    // Ends the result set and the transaction as described above, and
    // frees the statement on the server; failures are not reported, since
    // no one is left to hear them. The statement is unusable afterwards.
    void Release() noexcept;

    OutputRow& Row() { return row_; }
    // The current row's value in that column as text (OutputRow::Text); a
    // BLOB is read in the statement's transaction, cut to the connection's
    // BLOB size.
    const std::string& ColumnText(std::int32_t index);
    Connection& Owner() const { return connection_; }

private:
    // Throws DriverError once Release has run.
    isc_stmt_handle* Handle();
    bool ReturnsRows();
    // Executes in the user's transaction.
    bool ExecuteInUserTransaction(Transaction& user);
    // Makes the effect of what ran so far permanent.
    void Complete();
    // Rolls back the transaction (a later Execute starts a new one).
    void Abandon() noexcept;

    Connection& connection_;
    const ClientLibrary& client_;
    std::optional<Transaction> transaction_;
    std::optional<StatementHandle> handle_;
    OutputRow row_;
    bool returnsRows_ = false;
    bool cursorOpen_ = false;
    // The open result runs in the user's transaction, not in transaction_.
    bool cursorInUserTransaction_ = false;
    // The transaction holds nothing uncommitted since its commit retaining.
    bool retained_ = false;
};

}  // namespace interbase
