// The driver's reading of a failed call's status vector over any vector:
// the input is read as the vector's words (four bytes each, so that small
// argument kinds come often), exactly as many as it holds, so that the
// sanitizer sees any read past them. Every code it gives is one of the
// vector's entries, in the vector's order, of a kind it hands on.
#include <ibase.h>

#include <memory>
#include <vector>

#include "driver/StatusVector.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

bool IsSystemKind(std::int32_t kind)
{
    return kind == isc_arg_vms || kind == isc_arg_unix || kind == isc_arg_domain || kind == isc_arg_dos ||
           kind == isc_arg_mpexl || kind == isc_arg_mpexl_ipc || kind == isc_arg_next_mach || kind == isc_arg_netware ||
           kind == isc_arg_win32;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::size_t length = size / 4;
    const std::unique_ptr<ISC_STATUS[]> status(new ISC_STATUS[length == 0 ? 1 : length]);
    for (std::size_t i = 0; i < length; ++i)
        status[i] = input.Integer();

    const std::vector<DbxStatusItem> items = interbase::ReadStatusItems(status.get(), length);
    FUZZ_EXPECT(items.size() <= length / 2);
    // Each item is an entry of the vector, found after the one before.
    std::size_t at = 0;
    for (const DbxStatusItem& item : items) {
        FUZZ_EXPECT(item.kind == DBX_STATUS_ERROR || item.kind == DBX_STATUS_SYSTEM);
        FUZZ_EXPECT(item.kind == DBX_STATUS_ERROR ? item.reserved == 0 : IsSystemKind(item.reserved));
        const ISC_STATUS kind = item.kind == DBX_STATUS_ERROR ? isc_arg_gds : item.reserved;
        while (at + 1 < length && !(status[at] == kind && status[at + 1] == item.code))
            ++at;
        FUZZ_EXPECT(at + 1 < length);
        at += 2;
    }
    return 0;
}
