/*
 * One constant table serves both as the list handed out and as the lookup that decides whether a
 * client takes a tag, so a new entry reaches both.
 */
#include "driver/AttachItems.h"

#include <ibase.h>

#include <string>

#include "driver/DriverError.h"

namespace interbase {

namespace {

constexpr AttachItem EveryClient(int tag)
{
    // The zero version is never compared: everyClient short-circuits the test.
    return AttachItem{tag, true, 0, 0};
}

constexpr AttachItem FirebirdFrom(int tag, int major, int minor)
{
    return AttachItem{tag, false, major, minor};
}

constexpr AttachItem kItems[] = {
    EveryClient(isc_dpb_user_name),
    EveryClient(isc_dpb_password),
    EveryClient(isc_dpb_lc_ctype),
    EveryClient(isc_dpb_connect_timeout),
    EveryClient(isc_dpb_sql_role_name),
    EveryClient(isc_dpb_sql_dialect),
    // Firebird 2.5: the file name and the login texts are UTF-8.
    FirebirdFrom(isc_dpb_utf8_filename, 2, 5),
};

}  // namespace

std::span<const AttachItem> AttachItems()
{
    // The span views static storage, so it stays valid after the call.
    return kItems;
}

bool ClientTakesAttachItem(int tag, const Generation& client)
{
    for (const AttachItem& item : kItems) {
        if (item.tag != tag) {
            continue;
        }
        // Tested before everyClient, so even an entry marked for every client is withheld here.
        // Tag 77 stops at this line for InterBase; Firebird 2.1 passes it and fails the 2.5 test
        // below.
        if (tag > kLastSharedAttachItem && !client.IsFirebird()) {
            return false;
        }
        return item.everyClient || client.IsFirebirdFrom(item.firebirdMajor, item.firebirdMinor);
    }
    throw DriverError("No client generation is known for connection parameter " + std::to_string(tag));
}

}  // namespace interbase
