// The database path and login as a client before Firebird 2.5 gets them on
// a system that names its files in UTF-8: in UTF-8, as a client from 2.5
// on gets them, a text of Windows-1252 (a definition file from Windows)
// converted. Such a client hands them on to the server unchanged, and a
// Firebird 3 or later server refuses a name it cannot read as UTF-8 in the
// connection's first step, whose refusal these clients cannot read.
#include "driver/ConnectionOptions.h"
#include "tests/driver/ClientCodePageTest.h"

#include <gtest/gtest.h>

#include <ibase.h>

namespace {

using interbase::ConnectionOptions;
using interbase::Generation;

TEST(ClientCodePageTest, EveryClientGetsThePathAndLoginInUtf8)
{
    const struct {
        std::string setting;
        std::string sent;
    } texts[] = {
        {"POSDATA", "POSDATA"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},  // UTF-8 stays
        {"caf\xE9", "caf\xC3\xA9"},      // Windows-1252's é
        {"\x80uro", "\xE2\x82\xACuro"},  // Windows-1252's €
    };
    std::vector<Generation> clients = OlderClients();
    clients.insert(clients.end(), Utf8Clients().begin(), Utf8Clients().end());
    for (const Generation& client : clients) {
        for (const auto& text : texts) {
            SCOPED_TRACE(client.Name() + ": " + text.setting);
            ConnectionOptions options;
            options.Set(DBX_OPT_ROLE_NAME, 0, text.setting.c_str());
            EXPECT_EQ(options.DatabaseString("/data/" + text.setting + ".fdb", client), "/data/" + text.sent + ".fdb");
            const auto items = AttachItemsOf(options.AttachParameters(text.setting, text.setting, client));
            EXPECT_EQ(items.find(isc_dpb_user_name)->second, text.sent);
            EXPECT_EQ(items.find(isc_dpb_password)->second, text.sent);
            EXPECT_EQ(items.find(isc_dpb_sql_role_name)->second, text.sent);
        }
    }
}

}  // namespace
