// What the driver builds for the client and reads from its answers, without
// a client: the checks that keep a number or a length from outside from
// being taken at its word.
#include <gtest/gtest.h>

#include <ibase.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "driver/AttachItems.h"
#include "driver/ConnectionOptions.h"
#include "driver/DatabaseInfo.h"
#include "driver/DriverError.h"
#include "driver/Generation.h"
#include "driver/InfoAnswer.h"
#include "driver/OutputRow.h"
#include "driver/StatusVector.h"
#include "tests/driver/ClientCodePageTest.h"
#include "tests/driver/StatusItemPrinting.h"
#include "tests/support/ParameterItems.h"

namespace {

using interbase::ConnectionOptions;
using interbase::DatabaseInfo;
using interbase::DriverError;
using interbase::Generation;
using interbase::LeadingInfoInteger;
using interbase::OutputRow;
using Family = Generation::Family;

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

const Generation kEarliest{};
const Generation kInterBase75{Family::InterBase, 7, 5};
const Generation kInterBase2007{Family::InterBase, 8, 0};
const Generation kFirebird15{Family::Firebird, 1, 5};
const Generation kFirebird21{Family::Firebird, 2, 1};
const Generation kFirebird25{Family::Firebird, 2, 5};
const Generation kFirebird3{Family::Firebird, 3, 0};
const Generation kFirebird5{Family::Firebird, 5, 0};

// The texts clients and servers give: isc_get_client_version's (Firebird
// puts the InterBase version it claims, 6.3, in front), the servers'
// isc_info_version and isc_info_firebird_version.
TEST(GenerationTest, AVersionTextNamesItsGeneration)
{
    const struct {
        std::string text;
        Generation generation;
        std::string name;
    } cases[] = {
        // What real Windows clients say of themselves.
        {"WI-V7.1.0.131", {Family::InterBase, 7, 1}, "InterBase 7.1"},
        {"WI-V6.3.1.4481 Firebird 1.5", kFirebird15, "Firebird 1.5"},
        {"WI-V6.3.3.4854 Firebird 1.5", kFirebird15, "Firebird 1.5"},
        {"WI-V2.0.0.12748 Firebird 2.0", {Family::Firebird, 2, 0}, "Firebird 2.0"},
        {"WI-V6.3.7.13318 Firebird 2.0", {Family::Firebird, 2, 0}, "Firebird 2.0"},
        {"WI-V6.3.4.18393 Firebird 2.1", kFirebird21, "Firebird 2.1"},
        {"WI-V6.3.3.26778 Firebird 2.5", kFirebird25, "Firebird 2.5"},
        {"WI-V6.3.8.27089 Firebird 2.5", kFirebird25, "Firebird 2.5"},
        {"WI-V6.3.0.10043 Red Database 2.5", kFirebird25, "Firebird 2.5"},
        {"WI-V6.3.12.33787 Firebird 3.0", kFirebird3, "Firebird 3.0"},
        {"WI-V6.3.5.3140 Firebird 4.0", {Family::Firebird, 4, 0}, "Firebird 4.0"},
        {"WI-V6.3.2.1613 Firebird 5.0", kFirebird5, "Firebird 5.0"},
        // What real Linux servers say in isc_info_version and in
        // isc_info_firebird_version.
        {"LI-V6.3.9.27156 Firebird 2.5", kFirebird25, "Firebird 2.5"},
        {"LI-V2.5.9.27156 Firebird 2.5", kFirebird25, "Firebird 2.5"},
        {"LI-V6.3.8.3318 Firebird 4.0", {Family::Firebird, 4, 0}, "Firebird 4.0"},
        {"LI-V4.0.8.3318 Firebird 4.0", {Family::Firebird, 4, 0}, "Firebird 4.0"},
        {"LI-V6.3.5.1876 Firebird 5.0", kFirebird5, "Firebird 5.0"},
        {"LI-V5.0.5.1876 Firebird 5.0", kFirebird5, "Firebird 5.0"},
        // Texts made up for the readings no real text here shows: the
        // Firebird line's name without a number, a product built on
        // Firebird that the reading does not know, Red Database spelt as
        // one word.
        {"LI-V3.0.11.33637 Firebird", kFirebird3, "Firebird 3.0"},
        {"WI-V6.3.5.1 Firebird", {Family::Firebird, 0, 0}, "Firebird"},
        {"WI-V6.3.0.1 Some Fork 7.0", {Family::Firebird, 0, 0}, "Firebird"},
        {"WI-V6.2.1 Some Fork 1.0", {Family::Firebird, 0, 0}, "Firebird"},
        {"LI-V6.3.1.1 RedDatabase 3.0", kFirebird3, "Firebird 3.0"},
        // Texts of the forms clients and servers give.
        {"WI-V6.3.6.5026 Firebird 1.5", kFirebird15, "Firebird 1.5"},
        {"WI-V6.3.7.18237 Firebird 2.0", {Family::Firebird, 2, 0}, "Firebird 2.0"},
        {"WI-V6.3.7.18553 Firebird 2.1", kFirebird21, "Firebird 2.1"},
        {"WI-V6.3.0.4870 Firebird 2.5", kFirebird25, "Firebird 2.5"},
        {"LI-V6.3.11.33637 Firebird 3.0", kFirebird3, "Firebird 3.0"},
        {"WI-V6.3.1.1469 Firebird 5.0", kFirebird5, "Firebird 5.0"},
        {"WI-T6.3.0.1 Firebird 4.0 Beta 1", {Family::Firebird, 4, 0}, "Firebird 4.0"},
        // The servers' own texts.
        {"LI-V3.0.11.33637 Firebird 3.0", kFirebird3, "Firebird 3.0"},
        {"WI-V6.2.972 Firebird 1.0.3", {Family::Firebird, 1, 0}, "Firebird 1.0"},
        {"WI-V7.5.1.80", kInterBase75, "InterBase 7.5"},
        {"WI-V8.0.0.123", kInterBase2007, "InterBase 8.0"},
        {"LI-V6.0.1.6", {Family::InterBase, 6, 0}, "InterBase 6.0"},
        {"WI-V14.4.0.129", {Family::InterBase, 14, 4}, "InterBase 14.4"},
        {"InterBase 2007", kInterBase2007, "InterBase 8.0"},
        {"InterBase XE3 Update 1", {Family::InterBase, 11, 0}, "InterBase 11.0"},
        {"Firebird", {Family::Firebird, 0, 0}, "Firebird"},
        {"", {Family::InterBase, 0, 0}, "InterBase"},
        {"some-thing else", {Family::InterBase, 0, 0}, "InterBase"},
    };
    for (const auto& c : cases) {
        const Generation read = Generation::FromVersionText(c.text);
        EXPECT_EQ(read, c.generation) << c.text;
        EXPECT_EQ(read.Name(), c.name) << c.text;
    }
    EXPECT_EQ(kEarliest.Name(), "InterBase 6.x or Firebird 1.0");
    EXPECT_TRUE(kFirebird25.IsFirebirdFrom(2, 5));
    EXPECT_TRUE(kFirebird3.IsFirebirdFrom(2, 5));
    EXPECT_FALSE(kFirebird21.IsFirebirdFrom(2, 5));
    EXPECT_FALSE((Generation{Family::InterBase, 14, 0}.IsFirebirdFrom(2, 5)));
}

// The one table of parameter items by generation: no item above the numbers
// InterBase and Firebird share reaches a client that is not Firebird, and an
// item the table does not list reaches nobody.
TEST(AttachItemsTest, NoItemBeyondTheSharedNumbersReachesAClientThatIsNotFirebird)
{
    for (const interbase::AttachItem& item : interbase::AttachItems()) {
        for (const Generation& client :
             {kEarliest, kInterBase75, kInterBase2007, Generation{Family::InterBase, 14, 0}}) {
            if (item.tag > interbase::kLastSharedAttachItem) {
                EXPECT_FALSE(interbase::ClientTakesAttachItem(item.tag, client)) << item.tag << " " << client.Name();
            }
        }
    }
    EXPECT_THROW(interbase::ClientTakesAttachItem(isc_dpb_num_buffers, kFirebird3), DriverError);
}

// The settings come in the system's code page. A client from Firebird 2.5 on
// gets them in UTF-8 and is told so; on Windows that is the ANSI code page
// (Windows-1252 here), elsewhere UTF-8 stays as it is and any other text is
// taken for Windows-1252. An older client gets them as the system names
// files (ClientCodePageTest): as they came on Windows, in UTF-8 elsewhere,
// and no item it does not know.
TEST(DriverOptionsTest, EachClientGetsTheItemsItKnowsAndTheLoginInItsEncoding)
{
    const std::vector<int> shared = {isc_dpb_user_name,     isc_dpb_password,    isc_dpb_lc_ctype,
                                     isc_dpb_sql_role_name, isc_dpb_sql_dialect, isc_dpb_connect_timeout};
    std::vector<int> withUtf8 = shared;
    withUtf8.push_back(isc_dpb_utf8_filename);
    const struct {
        Generation client;
        std::vector<int> tags;
    } generations[] = {
        {kEarliest, shared},   {kInterBase75, shared},  {kInterBase2007, shared}, {kFirebird15, shared},
        {kFirebird21, shared}, {kFirebird25, withUtf8}, {kFirebird3, withUtf8},   {kFirebird5, withUtf8},
    };
    const struct {
        std::string setting;
        std::string utf8;
    } texts[] = {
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
    for (const auto& [client, tags] : generations) {
        for (const auto& text : texts) {
            SCOPED_TRACE(client.Name() + ": " + text.setting);
            ConnectionOptions options;
            options.Set(DBX_OPT_ROLE_NAME, 0, text.setting.c_str());
            options.Set(DBX_OPT_SERVER_CHARSET, 0, "WIN1252");
            const auto items = AttachItemsOf(options.AttachParameters(text.setting, text.setting, client));
            std::vector<int> sent;
            for (const auto& [tag, value] : items)
                sent.push_back(tag);
            std::vector<int> expected = tags;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(sent, expected);

            const bool utf8 = items.count(isc_dpb_utf8_filename) == 1;
#ifdef _WIN32
            const std::string login = utf8 ? text.utf8 : text.setting;
#else
            const std::string login = text.utf8;
#endif
            if (utf8) {
                EXPECT_EQ(items.find(isc_dpb_utf8_filename)->second, "");
            }
            EXPECT_EQ(items.find(isc_dpb_user_name)->second, login);
            EXPECT_EQ(items.find(isc_dpb_password)->second, login);
            EXPECT_EQ(items.find(isc_dpb_sql_role_name)->second, login);
            EXPECT_EQ(items.find(isc_dpb_lc_ctype)->second, "WIN1252");
            EXPECT_EQ(options.DatabaseString("/data/" + text.setting + ".fdb", client), "/data/" + login + ".fdb");
        }
    }
}

// An answer to isc_database_info as a server gives it.
std::string Item(char item, const std::string& value)
{
    return std::string{item, static_cast<char>(value.size() & 0xFF), static_cast<char>(value.size() >> 8)} + value;
}

std::string Integer(std::int32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF);
    return bytes;
}

// A version item: a count, then each text with its length byte.
std::string Versions(const std::vector<std::string>& texts)
{
    std::string value(1, static_cast<char>(texts.size()));
    for (const std::string& text : texts)
        value += static_cast<char>(text.size()) + text;
    return value;
}

// What each kind of server says, and what a broken answer gives: an item a
// server does not know leaves its field unknown, a truncated answer asks
// for more room, and a length past the answer is refused, never read.
TEST(DatabaseInfoTest, AnswersOfEachServerAreReadAndBrokenOnesRefused)
{
    const std::string firebird3 =
        Item(isc_info_version, Versions({"LI-V6.3.11.33637 Firebird 3.0", "LI-V6.3.11.33637 Firebird 3.0/tcp"})) +
        Item(isc_info_ods_version, Integer(12)) + Item(isc_info_ods_minor_version, Integer(0)) +
        Item(isc_info_db_sql_dialect, Integer(3)) + Item(isc_info_page_size, Integer(8192)) +
        Item(isc_info_forced_writes, Integer(1)) +
        // The file and the server's host, then the client's host, which a
        // remote connection adds.
        Item(isc_info_db_id, Versions({"/srv/pos/POSDATA.FDB", "till-01", "office"})) +
        Item(isc_info_db_read_only, Integer(1)) + std::string(1, isc_info_end);
    DatabaseInfo info;
    ASSERT_TRUE(interbase::ReadDatabaseInfo(firebird3.data(), firebird3.size(), info));
    EXPECT_EQ(info.versionText, "LI-V6.3.11.33637 Firebird 3.0");
    EXPECT_EQ(info.ServerVersion(), "LI-V6.3.11.33637 Firebird 3.0");
    EXPECT_EQ(std::vector({info.odsMajor, info.odsMinor, info.dialect, info.pageSize, info.forcedWrites}),
              std::vector<std::int32_t>({12, 0, 3, 8192, 1}));
    EXPECT_EQ(info.databaseFile, "/srv/pos/POSDATA.FDB");
    EXPECT_EQ(info.readOnly, 1);
    const std::string ownVersion =
        Item(isc_info_firebird_version, Versions({"LI-V3.0.11.33637 Firebird 3.0"})) + std::string(1, isc_info_end);
    ASSERT_TRUE(interbase::ReadDatabaseInfo(ownVersion.data(), ownVersion.size(), info));
    EXPECT_EQ(info.ServerVersion(), "LI-V3.0.11.33637 Firebird 3.0");
    info.Settle();
    EXPECT_EQ(info.server, kFirebird3);

    // An old server that knows no dialects: the item comes back as an
    // error naming it, and the answer is padded after its end.
    const std::string old = Item(isc_info_version, Versions({"WI-V5.6.0.29"})) +
                            Item(isc_info_error, std::string(1, isc_info_db_sql_dialect) + Integer(isc_infunk)) +
                            Item(isc_info_forced_writes, std::string(1, 0)) +
                            Item(isc_info_db_id, Versions({"C:\\POS\\POSDATA.GDB", "TILL"})) +
                            Item(isc_info_error, std::string(1, isc_info_db_read_only) + Integer(isc_infunk)) +
                            std::string(1, isc_info_end) + std::string(20, '\0');
    DatabaseInfo oldInfo;
    ASSERT_TRUE(interbase::ReadDatabaseInfo(old.data(), old.size(), oldInfo));
    EXPECT_EQ(oldInfo.dialect, 0);
    EXPECT_EQ(oldInfo.forcedWrites, 0);
    EXPECT_EQ(oldInfo.ServerVersion(), "WI-V5.6.0.29");
    EXPECT_EQ(oldInfo.databaseFile, "C:\\POS\\POSDATA.GDB");
    EXPECT_EQ(oldInfo.readOnly, -1);
    const std::string readWrite = Item(isc_info_db_read_only, Integer(0)) + std::string(1, isc_info_end);
    ASSERT_TRUE(interbase::ReadDatabaseInfo(readWrite.data(), readWrite.size(), oldInfo));
    EXPECT_EQ(oldInfo.readOnly, 0);

    const std::string truncated = Item(isc_info_ods_version, Integer(11)) + std::string(1, isc_info_truncated);
    DatabaseInfo partial;
    EXPECT_FALSE(interbase::ReadDatabaseInfo(truncated.data(), truncated.size(), partial));

    const std::string refused[] = {
        Item(isc_info_page_size, Integer(4096)),               // no end
        Item(isc_info_page_size, Integer(4096)).substr(0, 5),  // a length past the answer
        Item(isc_info_version, Versions({"WI-V7.5.1.80"})).substr(0, 8) + std::string(1, isc_info_end),
        Item(isc_info_version, std::string(1, 1) + std::string(1, 40) + "short") + std::string(1, isc_info_end),
        Item(isc_info_version, std::string(1, 0)) + std::string(1, isc_info_end),  // no text
        Item(isc_info_db_id, std::string(1, 0)) + std::string(1, isc_info_end),    // no file
        Item(isc_info_db_id, std::string(1, 2) + std::string(1, 30) + "/srv/pos") + std::string(1, isc_info_end),
        Item(isc_info_db_read_only, std::string()) + std::string(1, isc_info_end),     // no byte
        Item(isc_info_page_size, Integer(4096) + "x") + std::string(1, isc_info_end),  // five bytes
        std::string(),
    };
    for (const std::string& answer : refused) {
        DatabaseInfo ignored;
        EXPECT_THROW(interbase::ReadDatabaseInfo(answer.data(), answer.size(), ignored), DriverError)
            << ::testing::PrintToString(answer);
    }
}

constexpr DbxStatusItem Error(std::int64_t code)
{
    return {DBX_STATUS_ERROR, 0, code};
}

// A status vector's codes, as lastErrorStatus hands them on: every status
// code and every system's error number, in order, with the arguments of
// each kind stepped over by their width. The walk never reads past the
// vector, and ends where it could not know the width, or where the
// warnings begin.
TEST(StatusVectorTest, EveryCodeIsReadInOrderWithinTheVector)
{
    const auto text = [](const char* value) { return reinterpret_cast<ISC_STATUS>(value); };
    const struct {
        const char* name;
        std::vector<ISC_STATUS> status;
        std::vector<DbxStatusItem> items;
    } cases[] = {
        {"a refused port, as an old Windows client gives it",
         {isc_arg_gds, isc_network_error, isc_arg_string, text("till-01"), isc_arg_gds, isc_net_connect_err,
          isc_arg_win32, 10061, isc_arg_end},
         {Error(isc_network_error), Error(isc_net_connect_err), {DBX_STATUS_SYSTEM, isc_arg_win32, 10061}}},
        {"every kind of argument",
         {isc_arg_gds,
          isc_io_error,
          isc_arg_cstring,
          4,
          text("open"),
          isc_arg_string,
          text("x.fdb"),
          isc_arg_gds,
          isc_io_open_err,
          isc_arg_unix,
          2,
          isc_arg_number,
          7,
          isc_arg_interpreted,
          text("text"),
          isc_arg_sql_state,
          text("08001"),
          isc_arg_dos,
          3,
          isc_arg_vms,
          1,
          isc_arg_end},
         {Error(isc_io_error),
          Error(isc_io_open_err),
          {DBX_STATUS_SYSTEM, isc_arg_unix, 2},
          {DBX_STATUS_SYSTEM, isc_arg_dos, 3},
          {DBX_STATUS_SYSTEM, isc_arg_vms, 1}}},
        {"the warnings after the failure",
         {isc_arg_gds, isc_login, isc_arg_warning, isc_dsql_error, isc_arg_gds, isc_net_read_err, isc_arg_end},
         {Error(isc_login)}},
        {"a kind of no known width", {isc_arg_gds, isc_login, 12, 1, isc_arg_gds, isc_shutdown}, {Error(isc_login)}},
        {"nothing", {isc_arg_end, isc_arg_gds, isc_login}, {}},
        // A vector filled to its end without an end mark.
        {"twenty words of codes",
         {isc_arg_gds, 1, isc_arg_gds, 2, isc_arg_gds, 3, isc_arg_gds, 4, isc_arg_gds, 5,
          isc_arg_gds, 6, isc_arg_gds, 7, isc_arg_gds, 8, isc_arg_gds, 9, isc_arg_gds, 10},
         {Error(1), Error(2), Error(3), Error(4), Error(5), Error(6), Error(7), Error(8), Error(9), Error(10)}},
        // Entries cut off by the vector's end, which the walk must not read.
        {"a code cut off", {isc_arg_gds, isc_login, isc_arg_gds}, {Error(isc_login)}},
        {"a counted text cut off", {isc_arg_gds, isc_io_error, isc_arg_cstring, 4}, {Error(isc_io_error)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly as long as the words given: the sanitizer sees a read past them.
        const std::unique_ptr<ISC_STATUS[]> status(new ISC_STATUS[c.status.size()]);
        std::copy(c.status.begin(), c.status.end(), status.get());
        EXPECT_EQ(interbase::ReadStatusItems(status.get(), c.status.size()), c.items);
    }
}

}  // namespace
