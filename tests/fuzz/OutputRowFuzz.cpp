// The driver's row buffers over any description and any fetched bytes, as a
// client might give them: a description no column can have is refused when
// the row is bound, and no value is read outside the buffer made for it
// (the sanitizer sees to that).
//
// Input: a column count (0 to 4), whether the client then claims more
// columns than it was given room for, and per column its type and length
// (two bytes each, least significant first), scale, name length and name
// (up to 40 bytes). Then the fetched bytes: per column its null indicator
// and as many bytes as its buffer holds.
#include <algorithm>
#include <cstring>
#include <string>

#include "driver/DriverError.h"
#include "driver/OutputRow.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

void Describe(XSQLDA* descriptor, FuzzInput& input, short count)
{
    for (short i = 0; i < std::min(count, descriptor->sqln); ++i) {
        XSQLVAR& variable = descriptor->sqlvar[i];
        variable.sqltype = input.Short();
        variable.sqllen = input.Short();
        variable.sqlscale = static_cast<short>(static_cast<signed char>(input.Byte()));
        variable.aliasname_length = static_cast<short>(static_cast<signed char>(input.Byte()));
        input.Bytes(variable.aliasname, std::min<std::size_t>(sizeof variable.aliasname,
                                                              static_cast<unsigned char>(variable.aliasname_length)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    interbase::OutputRow row;
    const short count = static_cast<short>(input.Byte() % 5);
    const bool overclaim = input.Byte() % 2 == 1;
    row.Descriptor()->sqld = count;
    if (row.Grow())
        row.Descriptor()->sqld = count;
    Describe(row.Descriptor(), input, count);
    if (overclaim)
        row.Descriptor()->sqld = static_cast<short>(row.Descriptor()->sqln + 1);
    try {
        row.Bind();
    } catch (const interbase::DriverError&) {
        return 0;
    }
    FUZZ_EXPECT(!overclaim);

    const XSQLDA* descriptor = row.Descriptor();
    for (short i = 0; i < row.Count(); ++i) {
        const XSQLVAR& variable = descriptor->sqlvar[i];
        *variable.sqlind = input.Short();
        const std::size_t length = static_cast<std::size_t>(variable.sqllen) +
                                   ((variable.sqltype & ~1) == SQL_VARYING ? sizeof(ISC_SHORT) : 0);
        input.Bytes(variable.sqldata, length);
    }
    const auto readBlob = [](const ISC_QUAD&) { return std::string("blob"); };
    for (std::int32_t i = 0; i < row.Count(); ++i) {
        FUZZ_EXPECT(row.Name(i).size() <= sizeof descriptor->sqlvar[i].aliasname);
        row.IsNull(i);
        for (const bool trimChar : {false, true}) {
            try {
                const std::string& text = row.Text(i, trimChar, readBlob);
                if ((descriptor->sqlvar[i].sqltype & ~1) == SQL_VARYING)
                    FUZZ_EXPECT(text.size() <= static_cast<std::size_t>(descriptor->sqlvar[i].sqllen));
            } catch (const interbase::DriverError&) {
                FUZZ_EXPECT((descriptor->sqlvar[i].sqltype & ~1) == SQL_VARYING);
            }
        }
    }
    return 0;
}
