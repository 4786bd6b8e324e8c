#pragma once

#include <string>

#include "driver/ClientLibrary.h"

namespace interbase {

// One transaction on an attachment, started at construction. One that is
// still active when destroyed is rolled back: whatever never completed
// must not become permanent by accident.
class Transaction {
public:
    // Throws DriverError when the client refuses to start it.
    Transaction(const ClientLibrary& client, isc_db_handle* database, const std::string& parameters);
    ~Transaction();

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    isc_tr_handle* Handle() { return &handle_; }
    bool Active() const { return handle_ != 0; }

    // Makes its effect permanent and ends it; it stays active when the
    // client refuses.
    void Commit();
    // Makes its effect permanent and keeps it active.
    void CommitRetaining();
    // Undoes its effect and ends it; it stays active when the client refuses.
    void Rollback();

private:
    const ClientLibrary& client_;
    isc_tr_handle handle_ = 0;
};

}  // namespace interbase
