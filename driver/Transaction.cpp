#include "driver/Transaction.h"

namespace interbase {

namespace {

// isc_start_multiple's per-database entry, which ibase.h does not declare.
struct TransactionExistenceBlock {
    isc_db_handle* database;
    int parametersLength;
    const char* parameters;
};

}  // namespace

Transaction::Transaction(const ClientLibrary& client, isc_db_handle* database, const std::string& parameters)
    : client_(client)
{
    // The block may live on the stack, as the client needs it only during the call.
    TransactionExistenceBlock block{database, static_cast<int>(parameters.size()), parameters.data()};
    client_.Check(client_.startMultiple, &handle_, short{1}, static_cast<void*>(&block));
}

Transaction::~Transaction()
{
    if (Active()) {
        ClientLibrary::Attempt(client_.rollbackTransaction, &handle_);
    }
}

void Transaction::Commit()
{
    // The client zeroes the handle on success, so the destructor then skips its rollback.
    client_.Check(client_.commitTransaction, &handle_);
}

void Transaction::CommitRetaining()
{
    client_.Check(client_.commitRetaining, &handle_);
}

void Transaction::Rollback()
{
    client_.Check(client_.rollbackTransaction, &handle_);
}

}  // namespace interbase
