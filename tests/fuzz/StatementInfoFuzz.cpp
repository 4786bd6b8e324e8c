// The driver's reading of the client's answer about a statement (the item,
// a two-byte length, the value) over any answer: it reads nothing outside
// the answer (the sanitizer sees to that, the input being exactly as long
// as the answer), and a value it gives lies wholly within it.
#include <ibase.h>

#include <optional>

#include "driver/InfoAnswer.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* answer = reinterpret_cast<const char*>(data);
    const std::optional<std::int32_t> type = interbase::LeadingInfoInteger(answer, size, isc_info_sql_stmt_type);
    if (type) {
        FUZZ_EXPECT(size >= 4 && answer[0] == isc_info_sql_stmt_type);
        const std::size_t length = data[1] | static_cast<std::size_t>(data[2]) << 8;
        FUZZ_EXPECT(length >= 1 && length <= 4 && 3 + length <= size);
    }
    return 0;
}
