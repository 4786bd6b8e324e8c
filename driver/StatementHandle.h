#pragma once

#include "driver/ClientLibrary.h"

namespace interbase {

// A statement allocated on the server, dropped when destroyed.
class StatementHandle {
public:
    // Throws DriverError when the client refuses to allocate it.
    StatementHandle(const ClientLibrary& client, isc_db_handle* database);
    ~StatementHandle();

    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;

    isc_stmt_handle* Get() { return &handle_; }
    // Closes its open cursor; the statement stays prepared.
    void CloseCursor();

private:
    const ClientLibrary& client_;
    isc_stmt_handle handle_ = 0;
};

}  // namespace interbase
