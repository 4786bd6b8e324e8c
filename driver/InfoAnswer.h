#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace interbase {

// The client answers an information request (isc_dsql_sql_info,
// isc_database_info and their kin) with a run of items, each an item byte,
// a two-byte length (least significant byte first) and that many bytes of
// value, up to isc_info_end; isc_info_truncated in place of an item says
// that the answer did not fit the room it was given. The lengths come from
// the client and are read only after they have been checked against the
// room the answer was given.

// An integer value of one to four bytes, least significant first, the last
// one carrying the sign (as isc_vax_integer reads it); nullopt for any other
// length.
std::optional<std::int32_t> InfoInteger(std::string_view value);

// The value of `item` when it leads the answer and is an integer (as
// InfoInteger reads it); nullopt when the answer leads with something else
// or its length does not fit `size`.
std::optional<std::int32_t> LeadingInfoInteger(const char* answer, std::size_t size, char item);

struct InfoItem {
    unsigned char item;
    std::string_view value;  // into the answer
};

struct InfoItems {
    std::vector<InfoItem> items;
    // The client ran out of room: the items read are complete, the rest is
    // missing.
    bool truncated = false;
};

// Every item of an answer of `size` bytes, in order. Throws DriverError for
// an item whose length runs past the answer, or an answer that ends without
// isc_info_end or isc_info_truncated.
InfoItems ReadInfoItems(const char* answer, std::size_t size);

}  // namespace interbase
