// The attachment's and the transactions' parameter buffers after any
// sequence of options, as a driver user might hand them over, with any
// login, for a client of every generation: every buffer the driver builds
// must be one the client can walk (a version byte, then tags with a length
// byte and that many bytes for the login, single tags for a transaction),
// carry the login only when given, in UTF-8 exactly when it says so (only
// to Firebird 2.5 and later), hold no item above the shared numbers for a
// client that is not Firebird, and always bound the attach. An option the
// driver refuses leaves a DriverError and changes nothing.
//
// Input: a user name and a password (a length byte, then the bytes each),
// then options of nine bytes and a text: the option number and the value
// (four bytes each, least significant first), a text length byte (255 for
// none) and the text.
#include <ibase.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "driver/AttachItems.h"
#include "driver/ConnectionOptions.h"
#include "driver/DriverError.h"
#include "driver/Generation.h"
#include "platform/CodePage.h"
#include "platform/SystemCodePage.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/ParameterItems.h"

namespace {

// Tag to value of a login buffer, which must be walkable to its end.
std::map<int, std::string> AttachItems(const std::string& buffer)
{
    FUZZ_EXPECT(!buffer.empty() && buffer[0] == isc_dpb_version1);
    const ParameterItems read = ReadParameterItems(buffer);
    FUZZ_EXPECT(read.complete);
    std::map<int, std::string> items;
    for (const ParameterItem& item : read.items)
        items.emplace(item.tag, item.value);
    return items;
}

void CheckTransactionParameters(const std::string& buffer)
{
    FUZZ_EXPECT(buffer.size() == 4 || buffer.size() == 5);
    FUZZ_EXPECT(buffer[0] == isc_tpb_version3 && (buffer[1] == isc_tpb_write || buffer[1] == isc_tpb_read));
    const char wait = buffer.back();
    FUZZ_EXPECT(wait == isc_tpb_wait || wait == isc_tpb_nowait);
    if (buffer.size() == 4)
        FUZZ_EXPECT(buffer[2] == isc_tpb_concurrency);
    else
        FUZZ_EXPECT(buffer[2] == isc_tpb_read_committed && buffer[3] == isc_tpb_rec_version);
}

using interbase::Generation;

const Generation kGenerations[] = {
    Generation{},
    Generation{Generation::Family::InterBase, 7, 5},
    Generation{Generation::Family::InterBase, 8, 0},
    Generation{Generation::Family::Firebird, 1, 5},
    Generation{Generation::Family::Firebird, 2, 1},
    Generation{Generation::Family::Firebird, 2, 5},
    Generation{Generation::Family::Firebird, 3, 0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::string user = input.Text(input.Byte());
    const std::string password = input.Text(input.Byte());
    interbase::ConnectionOptions options;
    while (!input.Empty()) {
        const std::int32_t option = input.Integer();
        const std::int32_t value = input.Integer();
        const std::uint8_t length = input.Byte();
        const std::string text = input.Text(length == 255 ? 0 : length);
        const interbase::ConnectionOptions before = options;
        try {
            options.Set(option, value, length == 255 ? nullptr : text.c_str());
        } catch (const interbase::DriverError&) {
            FUZZ_EXPECT(options.TransactionParameters() == before.TransactionParameters());
            for (const Generation& client : kGenerations) {
                FUZZ_EXPECT(options.DatabaseString("db", client) == before.DatabaseString("db", client));
                try {
                    FUZZ_EXPECT(options.AttachParameters(user, password, client) ==
                                before.AttachParameters(user, password, client));
                } catch (const interbase::DriverError&) {
                    // A login too long for its buffer, refused either way.
                }
            }
        }
    }

    CheckTransactionParameters(options.TransactionParameters());
    for (const Generation& client : kGenerations) {
        const bool utf8 = client.IsFirebirdFrom(2, 5);
        std::string attach;
        try {
            attach = options.AttachParameters(user, password, client);
        } catch (const interbase::DriverError& failure) {
            // Only a text too long for its length byte, and never with the
            // text; or, for a client that takes the login in the system's
            // code page, a login that code page cannot hold.
            const std::string text = failure.what();
            FUZZ_EXPECT(text == "A connection parameter is longer than 255 bytes" ||
                        (!utf8 && text.find("cannot be handed to this client library") != std::string::npos));
            continue;
        }
        const std::map<int, std::string> items = AttachItems(attach);
        FUZZ_EXPECT(items.count(isc_dpb_user_name) == (user.empty() ? 0u : 1u));
        FUZZ_EXPECT(items.count(isc_dpb_password) == (password.empty() ? 0u : 1u));
        // The login goes over in UTF-8 where the buffer says so, and as the
        // system names files where the client knows no such tag.
        FUZZ_EXPECT(items.count(isc_dpb_utf8_filename) == (utf8 ? 1u : 0u));
        if (utf8)
            FUZZ_EXPECT(items.at(isc_dpb_utf8_filename).empty());
        const auto sent = [&](const std::string& text) {
            return utf8 ? std::optional<std::string>(platform::ToUtf8(text)) : platform::InSystemCodePage(text);
        };
        if (!user.empty())
            FUZZ_EXPECT(items.at(isc_dpb_user_name) == sent(user));
        if (!password.empty())
            FUZZ_EXPECT(items.at(isc_dpb_password) == sent(password));
        if (!client.IsFirebird())
            FUZZ_EXPECT(items.empty() || items.rbegin()->first <= interbase::kLastSharedAttachItem);
        FUZZ_EXPECT(items.count(isc_dpb_sql_dialect) == 1);
        FUZZ_EXPECT(items.count(isc_dpb_connect_timeout) == 1 &&
                    IntegerValue(items.at(isc_dpb_connect_timeout)).value_or(0) > 0);
    }
    return 0;
}
