// The driver's reading of the client's information answers (the item, a
// two-byte length, the value), about a statement and about the database,
// over any answer: it reads nothing outside the answer (the sanitizer sees
// to that, the input being exactly as long as the answer), a value it gives
// lies wholly within it, and what it reads of the database is a text of the
// answer or one of the values the driver hands on.
#include <ibase.h>

#include <memory>
#include <optional>
#include <string_view>

#include "driver/DatabaseInfo.h"
#include "driver/DriverError.h"
#include "driver/InfoAnswer.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

bool IsFlag(std::int32_t value)
{
    return value == -1 || value == 0 || value == 1;
}

// An empty text, or one that is in the answer, no longer than its length
// byte allows.
bool IsTextOfTheAnswer(const std::string& text, std::string_view answer)
{
    return text.empty() || (text.size() <= 255 && answer.find(text) != std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* answer = reinterpret_cast<const char*>(data);
    const std::optional<std::int32_t> type = interbase::LeadingInfoInteger(answer, size, isc_info_sql_stmt_type);
    if (type) {
        FUZZ_EXPECT(size >= 4 && answer[0] == isc_info_sql_stmt_type);
        const std::size_t length = data[1] | static_cast<std::size_t>(data[2]) << 8;
        FUZZ_EXPECT(length >= 1 && length <= 4 && 3 + length <= size);
    }

    interbase::DatabaseInfo info;
    try {
        if (!interbase::ReadDatabaseInfo(answer, size, info))
            return 0;
    } catch (const interbase::DriverError&) {
        return 0;
    }
    const std::string_view whole = AsText(data, size);
    FUZZ_EXPECT(IsTextOfTheAnswer(info.versionText, whole));
    FUZZ_EXPECT(IsTextOfTheAnswer(info.firebirdVersionText, whole));
    FUZZ_EXPECT(IsTextOfTheAnswer(info.databaseFile, whole));
    FUZZ_EXPECT(IsFlag(info.forcedWrites) && IsFlag(info.readOnly));
    return 0;
}
