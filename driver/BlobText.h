#pragma once

#include <cstddef>
#include <string>

#include "driver/ClientLibrary.h"

namespace interbase {

// The contents of the BLOB `id`, read in the transaction that fetched its id
// and cut to `limit` bytes. Text BLOBs arrive in the attachment's character
// set; the bytes are returned as the client hands them over. Throws
// DriverError with the client's message.
std::string ReadBlobText(const ClientLibrary& client, isc_db_handle* database, isc_tr_handle* transaction, ISC_QUAD id,
                         std::size_t limit);

}  // namespace interbase
