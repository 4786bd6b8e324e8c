/*
 * Ties a server statement to an object's lifetime: allocated on construction, closed on request,
 * dropped on destruction.
 */
#include "driver/StatementHandle.h"

namespace interbase {

StatementHandle::StatementHandle(const ClientLibrary& client, isc_db_handle* database) : client_(client)
{
    client_.Check(client_.dsqlAllocateStatement, database, &handle_);
}

StatementHandle::~StatementHandle()
{
    if (handle_ != 0) {
        // Uses Attempt because Check throws, which a destructor must not do.
        ClientLibrary::Attempt(client_.dsqlFreeStatement, &handle_, static_cast<unsigned short>(DSQL_drop));
    }
}

void StatementHandle::CloseCursor()
{
    client_.Check(client_.dsqlFreeStatement, &handle_, static_cast<unsigned short>(DSQL_close));
}

}  // namespace interbase
