#include "driver/StatusVector.h"

namespace interbase {

namespace {

// The argument kinds that carry an operating system's error number, by the
// system that gave it.
bool IsSystemKind(ISC_STATUS kind)
{
    switch (kind) {
    case isc_arg_vms:
    case isc_arg_unix:
    case isc_arg_domain:
    case isc_arg_dos:
    case isc_arg_mpexl:
    case isc_arg_mpexl_ipc:
    case isc_arg_next_mach:
    case isc_arg_netware:
    case isc_arg_win32:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::vector<DbxStatusItem> ReadStatusItems(const ISC_STATUS* status, std::size_t length)
{
    std::vector<DbxStatusItem> items;
    std::size_t at = 0;
    // Every entry is its kind and at least one value.
    while (at + 1 < length) {
        const ISC_STATUS kind = status[at];
        const ISC_STATUS value = status[at + 1];
        if (kind == isc_arg_gds) {
            items.push_back({DBX_STATUS_ERROR, 0, static_cast<int64_t>(value)});
        } else if (IsSystemKind(kind)) {
            items.push_back({DBX_STATUS_SYSTEM, static_cast<int32_t>(kind), static_cast<int64_t>(value)});
        } else if (kind == isc_arg_cstring) {
            // A length, then the text's address.
            if (at + 2 >= length) {
                break;
            }
            ++at;
        } else if (kind != isc_arg_string && kind != isc_arg_number && kind != isc_arg_interpreted &&
                   kind != isc_arg_sql_state) {
            // isc_arg_end, isc_arg_warning, or a kind of no known width.
            break;
        }
        at += 2;
    }
    return items;
}

}  // namespace interbase
