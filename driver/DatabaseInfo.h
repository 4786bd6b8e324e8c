#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/Generation.h"

namespace interbase {

// What the server tells about the attached database, read with
// isc_database_info. Which server answers which item:
// - isc_info_version (the server's version text, as an InterBase version),
//   isc_info_ods_version and isc_info_ods_minor_version, isc_info_page_size,
//   isc_info_forced_writes: every server since InterBase 4;
// - isc_info_db_id (the database's file as the server names it, then the
//   server's host name; a remote connection adds the client's after):
//   every server since InterBase 4;
// - isc_info_db_sql_dialect and isc_info_db_read_only: every server since
//   InterBase 6, which brought dialects and read-only databases;
// - isc_info_firebird_version (the version text with Firebird's own
//   number): Firebird only, from 1.0 or 1.5. InterBase gives the numbers
//   above its own items meanings of its own, so the item is asked for only
//   once isc_info_version has named Firebird.
// An item a server does not know is answered with isc_info_error, which
// leaves its field unknown.
struct DatabaseInfo {
    // The first text of each version item: the server's own (a remote
    // connection adds the texts of the protocol layers after it).
    std::string versionText;
    std::string firebirdVersionText;
    // 0 where the server did not tell.
    std::int32_t odsMajor = 0;
    std::int32_t odsMinor = 0;
    std::int32_t dialect = 0;
    std::int32_t pageSize = 0;
    // 1 on, 0 off, -1 not told.
    std::int32_t forcedWrites = -1;
    // The first text of isc_info_db_id; empty where not told.
    std::string databaseFile;
    // 1 read-only, 0 read-write, -1 not told.
    std::int32_t readOnly = -1;

    // Firebird's own version text where the server gave it, else the other.
    const std::string& ServerVersion() const;
    // Read from ServerVersion once every answer is in (Settle).
    Generation server;
    std::string serverName;
    void Settle();
};

// The items of the first request and, for a Firebird server, the second;
// each ends with isc_info_end.
std::string_view DatabaseInfoItems();
std::string_view FirebirdVersionItems();

// Reads an answer to either request into `info`: false when the answer did
// not fit its room (ask again with more), true when every item was read.
// Throws DriverError for an answer that cannot be read.
bool ReadDatabaseInfo(const char* answer, std::size_t size, DatabaseInfo& info);

}  // namespace interbase
