#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/ClientLibrary.h"
#include "driver/ConnectionOptions.h"

namespace interbase {

class Statement;

// One attachment to a database, with the options it was made with and the
// text of the last failure on it or on one of its statements.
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
    // Releases every statement still on it, then detaches. The client's
    // answer to the detach is not reported: the attachment is gone for this
    // driver either way.
    void Disconnect() noexcept;

    void RecordFailure(const char* text) noexcept;
    // Copies the last failure's text into `buffer` (cut to capacity - 1 and
    // NUL-terminated) and returns its full length.
    std::size_t LastError(char* buffer, std::size_t capacity) const;

    void Register(Statement* statement);
    void Unregister(Statement* statement);

private:
    const ClientLibrary& client_;
    ConnectionOptions options_;
    isc_db_handle database_ = 0;
    std::size_t blobLimit_ = SIZE_MAX;
    std::string lastError_;
    std::vector<Statement*> statements_;
};

}  // namespace interbase
