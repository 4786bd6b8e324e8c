// What the driver builds for the client and reads from its answers, without
// a client: the checks that keep a number or a length from outside from
// being taken at its word.
#include <gtest/gtest.h>

#include <ibase.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "driver/ConnectionOptions.h"
#include "driver/DriverError.h"
#include "driver/InfoAnswer.h"
#include "driver/OutputRow.h"
#include "tests/support/ParameterItems.h"

namespace {

using interbase::ConnectionOptions;
using interbase::DriverError;
using interbase::LeadingInfoInteger;
using interbase::OutputRow;

constexpr char kType = isc_info_sql_stmt_type;

// An answer of `size` bytes (the room the client was given) that starts
// with `bytes` and is zero after them.
std::optional<std::int32_t> Read(const std::string& bytes, std::size_t size = 16)
{
    std::string answer = bytes;
    answer.resize(std::max(size, bytes.size()), '\0');
    return LeadingInfoInteger(answer.data(), size, kType);
}

TEST(InfoAnswerTest, AnIntegerItemIsReadWithinTheAnswerOnly)
{
    const struct {
        const char* what;
        std::string bytes;
        std::size_t size;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"a select", {kType, 4, 0, 1, 0, 0, 0, 1}, 16, isc_info_sql_stmt_select},
        {"one byte", {kType, 1, 0, 5, 1}, 16, 5},
        {"the last byte carries the sign", {kType, 2, 0, '\xFE', '\xFF', 1}, 16, -2},
        {"four bytes, least significant first", {kType, 4, 0, 0x78, 0x56, 0x34, 0x12}, 16, 0x12345678},
        {"the value ends on the last byte given", {kType, 4, 0, 9, 0, 0, 0}, 7, 9},
        {"a length past the answer", {kType, 4, 0, 9, 0, 0}, 6, std::nullopt},
        {"a length past the buffer", {kType, 0x7F, 0}, 16, std::nullopt},
        {"a length that a signed read makes negative", {kType, '\xFF', '\xFF'}, 16, std::nullopt},
        {"more bytes than an integer holds", {kType, 5, 0, 1, 2, 3, 4, 5}, 16, std::nullopt},
        {"no bytes", {kType, 0, 0}, 16, std::nullopt},
        {"another item first", {isc_info_truncated, 4, 0, 1, 0, 0, 0}, 16, std::nullopt},
        {"an answer too short for its header", {kType, 4}, 2, std::nullopt},
        {"an empty answer", {}, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.bytes, c.size), c.value) << c.what;
}

// One column described as the client would describe it.
struct Described {
    short type;
    short length;
    short aliasLength = 3;
};

void Describe(OutputRow& row, const Described& column, short count = 1)
{
    XSQLDA* descriptor = row.Descriptor();
    descriptor->sqld = count;
    XSQLVAR& variable = descriptor->sqlvar[0];
    variable.sqltype = column.type;
    variable.sqllen = column.length;
    variable.aliasname_length = column.aliasLength;
    std::memcpy(variable.aliasname, "ONE", 3);
}

// Every size and count of a description comes from the client; a row is
// bound only to a description whose values can be read within their buffers.
TEST(OutputRowTest, ADescriptionNoColumnCanHaveIsRefused)
{
    const struct {
        const char* what;
        Described column;
        short count;
    } refused[] = {
        {"more columns than room", {SQL_TEXT, 4}, 2},
        {"a negative column count", {SQL_TEXT, 4}, -1},
        {"a negative length", {SQL_VARYING, -1}, 1},
        {"a BIGINT shorter than eight bytes", {SQL_INT64, 4}, 1},
        {"an INTEGER shorter than four bytes", {SQL_LONG + 1, 2}, 1},
        {"a BLOB id shorter than its eight bytes", {SQL_BLOB, 1}, 1},
        {"a name longer than its field", {SQL_TEXT, 4, 33}, 1},
        {"a negative name length", {SQL_TEXT, 4, -1}, 1},
    };
    for (const auto& c : refused) {
        OutputRow row;
        Describe(row, c.column, c.count);
        EXPECT_THROW(row.Bind(), DriverError) << c.what;
    }
    OutputRow row;
    Describe(row, {SQL_INT64, 8});
    row.Bind();
    EXPECT_EQ(row.Name(0), "ONE");
}

TEST(OutputRowTest, AFetchedTextLengthIsReadOnlyWithinItsColumn)
{
    const auto noBlob = [](const ISC_QUAD&) { return std::string(); };
    const struct {
        ISC_SHORT fetched;
        std::optional<std::string> text;
    } cases[] = {{0, ""}, {3, "abc"}, {5, "abcde"}, {6, std::nullopt}, {-1, std::nullopt}, {32767, std::nullopt}};
    for (const auto& c : cases) {
        OutputRow row;
        Describe(row, {SQL_VARYING, 5});
        row.Bind();
        char* data = row.Descriptor()->sqlvar[0].sqldata;
        std::memcpy(data, &c.fetched, sizeof c.fetched);
        std::memcpy(data + sizeof c.fetched, "abcde", 5);
        if (c.text) {
            EXPECT_EQ(row.Text(0, false, noBlob), *c.text) << c.fetched;
        } else {
            EXPECT_THROW(row.Text(0, false, noBlob), DriverError) << c.fetched;
        }
    }
}

TEST(DriverOptionsTest, AnOptionNumberTheDriverDoesNotKnowIsRefused)
{
    ConnectionOptions options;
    for (const std::int32_t number :
         {-1, 99, 1000, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        try {
            options.Set(number, 1, nullptr);
            ADD_FAILURE() << number << " was taken";
        } catch (const DriverError& error) {
            EXPECT_EQ(std::string(error.what()), "Unknown connection option " + std::to_string(number));
        }
    }
    for (const std::int32_t level : {-1, 3}) {
        EXPECT_THROW(options.Set(DBX_OPT_TRANS_ISOLATION, level, nullptr), DriverError) << level;
    }
    // The refusals changed nothing.
    EXPECT_EQ(options.TransactionParameters(), ConnectionOptions().TransactionParameters());
}

// The attachment's parameters as tag and value, in order.
std::multimap<int, std::string> AttachItems(const std::string& buffer)
{
    const ParameterItems read = ReadParameterItems(buffer);
    EXPECT_TRUE(read.complete);
    std::multimap<int, std::string> items;
    for (const ParameterItem& item : read.items)
        items.emplace(item.tag, item.value);
    return items;
}

// The settings come in the system's code page, and reach the client in
// UTF-8, which it is told they are in. On Windows that is the ANSI code page
// (Windows-1252 here); elsewhere UTF-8 stays as it is and any other text is
// taken for Windows-1252.
TEST(DriverOptionsTest, NamesAndTheLoginReachTheClientInUtf8)
{
    const struct {
        std::string setting;
        std::string utf8;
    } cases[] = {
        {"ASCII", "ASCII"},
        {"caf\xE9", "caf\xC3\xA9"},      // Latin-1 é
        {"\x80uro", "\xE2\x82\xACuro"},  // Windows-1252 €
#ifdef _WIN32
        {"\xD0\xBF", "\xC3\x90\xC2\xBF"},  // two letters of Windows-1252, not one of UTF-8
#else
        {"\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C",
         "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"},  // пароль
#endif
    };
    for (const auto& c : cases) {
        ConnectionOptions options;
        options.Set(DBX_OPT_ROLE_NAME, 0, c.setting.c_str());
        const auto items = AttachItems(options.AttachParameters(c.setting, c.setting));
        ASSERT_EQ(items.count(isc_dpb_utf8_filename), 1u) << c.setting;
        EXPECT_EQ(items.find(isc_dpb_utf8_filename)->second, "");
        EXPECT_EQ(items.find(isc_dpb_user_name)->second, c.utf8);
        EXPECT_EQ(items.find(isc_dpb_password)->second, c.utf8);
        EXPECT_EQ(items.find(isc_dpb_sql_role_name)->second, c.utf8);
        EXPECT_EQ(options.DatabaseString("/data/" + c.setting + ".fdb"), "/data/" + c.utf8 + ".fdb");
    }
}

}  // namespace
