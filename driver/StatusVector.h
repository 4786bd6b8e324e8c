#pragma once

#include <ibase.h>

#include <cstddef>
#include <vector>

#include "driver/DriverApi.h"

namespace interbase {

// The codes of a failed call's status vector, in order: each status code
// (isc_arg_gds) as DBX_STATUS_ERROR, and each operating system's error
// number as DBX_STATUS_SYSTEM with the system's kind (isc_arg_unix,
// isc_arg_win32, ...) in `reserved`. The arguments of the messages (texts,
// numbers, texts the client already worded, SQLSTATEs) are stepped over.
//
// The walk stays within the `length` words of the vector, and stops at
// isc_arg_end, at an argument kind it does not know (its width cannot be
// known), at an entry that would run past the vector, and at the first
// warning (isc_arg_warning): what follows belongs to the warnings, not to
// the failure.
std::vector<DbxStatusItem> ReadStatusItems(const ISC_STATUS* status, std::size_t length = ISC_STATUS_LENGTH);

}  // namespace interbase
