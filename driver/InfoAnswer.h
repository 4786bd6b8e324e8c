#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace interbase {

// The client answers an information request (isc_dsql_sql_info and its kin)
// with a run of items, each an item byte, a two-byte length (least
// significant byte first) and that many bytes of value. The length comes
// from the client and is read only after it has been checked against the
// room the answer was given.
//
// The value of `item` when it leads the answer and is an integer of one to
// four bytes, least significant first, the last one carrying the sign (as
// isc_vax_integer reads it); nullopt when the answer leads with something
// else or its length does not fit `size`.
std::optional<std::int32_t> LeadingInfoInteger(const char* answer, std::size_t size, char item);

}  // namespace interbase
