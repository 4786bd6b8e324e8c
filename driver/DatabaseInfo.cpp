/*
 * Holds the item lists for the two requests about an attached database and decodes their answers
 * into a DatabaseInfo. ReadDatabaseInfo serves both answers and writes only the fields whose items
 * it finds, so a second call adds to what the first one stored. Once the last answer is in, Settle
 * derives the server's generation and name from the version text that ServerVersion picks.
 */
#include "driver/DatabaseInfo.h"

#include <ibase.h>

#include <optional>

#include "driver/DriverError.h"
#include "driver/InfoAnswer.h"

namespace interbase {

namespace {

constexpr char kDatabaseItems[] = {
    isc_info_version,        isc_info_ods_version,  isc_info_ods_minor_version,
    isc_info_db_sql_dialect, isc_info_page_size,    isc_info_forced_writes,
    isc_info_db_id,          isc_info_db_read_only, isc_info_end,
};
constexpr char kFirebirdVersionItems[] = {isc_info_firebird_version, isc_info_end};

// The value of a version item or of isc_info_db_id: a count, then that
// many texts, each a length byte and its bytes. The first text, checked
// against the value's length; `what` names the answer in a failure.
std::string FirstText(std::string_view value, const std::string& what)
{
    // Two bytes are the least that hold a count and a length; this check also keeps the
    // subtraction below from wrapping around.
    if (value.size() < 2 || value[0] == 0) {
        throw DriverError("The server's " + what + " answer holds no text");
    }
    // Plain char may be signed: without the cast a length byte of 200 would turn negative and
    // become a huge size.
    const std::size_t length = static_cast<unsigned char>(value[1]);
    // With the bytes 1, 5, 'a', 'b' the size is 4, so a length of 5 exceeds the 2 bytes left and
    // is refused.
    if (length > value.size() - 2) {
        throw DriverError("The server's " + what + " answer runs past its end");
    }
    return std::string(value.substr(2, length));
}

std::string FirstVersionText(std::string_view value)
{
    return FirstText(value, "version");
}

std::int32_t Integer(std::string_view value)
{
    const std::optional<std::int32_t> number = InfoInteger(value);
    if (!number) {
        throw DriverError("The server's answer about the database holds a number of " + std::to_string(value.size()) +
                          " bytes");
    }
    return *number;
}

}  // namespace

const std::string& DatabaseInfo::ServerVersion() const
{
    // The reference is to a member, so it lives no longer than this object.
    return firebirdVersionText.empty() ? versionText : firebirdVersionText;
}

void DatabaseInfo::Settle()
{
    server = Generation::FromVersionText(ServerVersion());
    serverName = server.Name();
}

std::string_view DatabaseInfoItems()
{
    // The array has no terminating NUL, so the length must be given; it counts isc_info_end too.
    return std::string_view(kDatabaseItems, sizeof kDatabaseItems);
}

std::string_view FirebirdVersionItems()
{
    return std::string_view(kFirebirdVersionItems, sizeof kFirebirdVersionItems);
}

bool ReadDatabaseInfo(const char* answer, std::size_t size, DatabaseInfo& info)
{
    const InfoItems read = ReadInfoItems(answer, size);
    // Returns before any field is written, so `info` is unchanged when the caller asks again.
    if (read.truncated) {
        return false;
    }
    // A malformed item throws midway, leaving the fields of the items before it already set.
    for (const InfoItem& item : read.items) {
        switch (item.item) {
        case isc_info_version:
            info.versionText = FirstVersionText(item.value);
            break;
        case isc_info_firebird_version:
            info.firebirdVersionText = FirstVersionText(item.value);
            break;
        case isc_info_ods_version:
            info.odsMajor = Integer(item.value);
            break;
        case isc_info_ods_minor_version:
            info.odsMinor = Integer(item.value);
            break;
        case isc_info_db_sql_dialect:
            info.dialect = Integer(item.value);
            break;
        case isc_info_page_size:
            info.pageSize = Integer(item.value);
            break;
        case isc_info_forced_writes:
            // Any nonzero number becomes 1, which keeps -1 free to mean not told.
            info.forcedWrites = Integer(item.value) != 0 ? 1 : 0;
            break;
        case isc_info_db_id:
            info.databaseFile = FirstText(item.value, "database file");
            break;
        case isc_info_db_read_only:
            info.readOnly = Integer(item.value) != 0 ? 1 : 0;
            break;
        default:
            // isc_info_error for an item the server does not know, and
            // anything not asked for: the field stays unknown.
            break;
        }
    }
    return true;
}

}  // namespace interbase
