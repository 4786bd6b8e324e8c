#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/ClientLibrary.h"
#include "driver/ConnectionOptions.h"
#include "driver/DatabaseInfo.h"
#include "driver/Transaction.h"

namespace interbase {

class Statement;

// One attachment to a database, with the options it was made with, the
// transaction its user began (if any) and the text and the codes of the
// last failure on it or on one of its statements.
//
// Everything here belongs to the thread that uses the connection, except
// Cancel, which another thread may call while that thread waits in a call
// to the client: Cancel only reads what is published for it (the
// attachment's handle), and writes nothing.
class Connection {
public:
    explicit Connection(const ClientLibrary& client) : client_(client) {}
    // Disconnects if still attached.
    ~Connection();

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    ConnectionOptions& Options() { return options_; }
    // The most bytes of a BLOB that a column's text holds.
    void SetBlobSize(std::int32_t kilobytes);
    std::size_t BlobLimit() const { return blobLimit_; }
    const ClientLibrary& Client() const { return client_; }
    isc_db_handle* Database() { return &database_; }

    // Throws DriverError with the client's message.
    void Connect(const std::string& database, const std::string& user, const std::string& password);
    // Releases every statement still on it, rolls back the user's
    // transaction if one is active, then detaches. The client's answers are
    // not reported: the attachment is gone for this driver either way.
    void Disconnect() noexcept;

    // The transaction the user controls. While one is active, every
    // statement prepares and runs in it, and nothing is committed until
    // Commit. Begin throws DriverError when one is active already, or when
    // a read-write one is asked of a connection made read-only.
    void Begin(bool readOnly);
    // Both end the result of every statement that runs in it first, then
    // end it. Each throws DriverError when none is active; a commit the
    // client refuses leaves it active, for the user to roll back.
    void Commit();
    void Rollback();
    // nullptr when the user has no transaction active.
    Transaction* UserTransaction() { return userTransaction_ ? &*userTransaction_ : nullptr; }

    // What the server tells about the database, asked once per attachment.
    // Throws DriverError.
    const DatabaseInfo& Info();

    // From any thread: asks the client to cancel the call that is running
    // on this connection. DBX_OK when the client took the request;
    // DBX_NOT_SUPPORTED when the client cannot cancel; DBX_ERROR when the
    // connection is not attached or the client refused, as every client
    // that can cancel does when no call is running ("nothing to cancel"),
    // so that a late cancel never fails the next call. Must not overlap
    // Connect, Disconnect or the connection's destruction.
    DbxResult Cancel() const noexcept;

    // Keeps the failure for LastError and LastErrorStatus, in place of the
    // one before. Where there is no room for it, what is kept is a failure
    // without text or codes.
    void RecordFailure(const DriverError& failure) noexcept;
    // A failure that is not the driver's: its text, without codes.
    void RecordFailure(const char* text) noexcept;
    // Copies the last failure's text into `buffer` (cut to capacity - 1 and
    // NUL-terminated) and returns its full length.
    std::size_t LastError(char* buffer, std::size_t capacity) const;
    // Copies the first `capacity` codes of the last failure into `items`
    // and returns how many it has.
    std::size_t LastErrorStatus(DbxStatusItem* items, std::size_t capacity) const;

    void Register(Statement* statement);
    void Unregister(Statement* statement);

private:
    // Tells a server the form of the types that came after the client.
    void BindLaterTypesForTheClient();
    // Throws DriverError when the user has none.
    Transaction& ActiveUserTransaction();
    // Ends the result of every statement running in the user's transaction.
    void EndUserResults() noexcept;
    // Asks isc_database_info for `items`, with more room while the answer
    // does not fit.
    void AskDatabaseInfo(std::string_view items, DatabaseInfo& info);

    const ClientLibrary& client_;
    ConnectionOptions options_;
    isc_db_handle database_ = 0;
    std::size_t blobLimit_ = SIZE_MAX;
    std::string lastError_;
    std::vector<DbxStatusItem> lastStatus_;
    std::vector<Statement*> statements_;
    std::optional<Transaction> userTransaction_;
    std::optional<DatabaseInfo> info_;
    // For Cancel: the attachment's handle while attached.
    std::atomic<isc_db_handle> cancelHandle_{0};
};

}  // namespace interbase
