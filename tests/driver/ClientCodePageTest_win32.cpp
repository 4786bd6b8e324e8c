// The database path and login as a client before Firebird 2.5 gets them on
// Windows: in the ANSI code page, as the program has them and as such a
// client hands them on to the server; one whose bytes are no text of that
// code page is refused before the client sees it, and the refusal never
// shows a password. A client from 2.5 on gets UTF-8. The program runs once
// per code page (1252, and 932, which Wine takes from the locale).
#include "driver/ConnectionOptions.h"
#include "driver/DriverError.h"
#include "tests/driver/ClientCodePageTest.h"

#include <gtest/gtest.h>

#include <ibase.h>
#include <windows.h>

#include <map>

namespace {

using interbase::ConnectionOptions;
using interbase::DriverError;
using interbase::Generation;

struct CodePageCase {
    std::string setting;
    std::string utf8;  // what a client from 2.5 on gets
    bool held;         // whether the code page holds it
};

const std::map<UINT, std::vector<CodePageCase>> kCases = {
    {1252,
     {
         {"caf\xE9", "caf\xC3\xA9", true},
         {"\x80uro", "\xE2\x82\xACuro", true},
         // Every byte is a character of a single-byte code page.
         {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", true},
     }},
    {932,
     {
         {"\x95\x5C", "\xE8\xA1\xA8", true},  // 表
         // A lead byte without its second: Windows-1252's é, read here.
         {"caf\xE9", "", false},
         {"\x81 ", "", false},
     }},
};

TEST(ClientCodePageTest, AnOlderClientGetsTheAnsiCodePageAndNothingItCannotHold)
{
    const auto cases = kCases.find(GetACP());
    if (cases == kCases.end())
        GTEST_SKIP() << "no cases for the ANSI code page " << GetACP();
    for (const CodePageCase& c : cases->second) {
        for (const Generation& client : OlderClients()) {
            SCOPED_TRACE(client.Name() + ": " + c.setting);
            ConnectionOptions options;
            options.Set(DBX_OPT_ROLE_NAME, 0, c.setting.c_str());
            if (c.held) {
                EXPECT_EQ(options.DatabaseString("C:\\Tavlin\\" + c.setting + ".fdb", client),
                          "C:\\Tavlin\\" + c.setting + ".fdb");
                const auto items = AttachItemsOf(options.AttachParameters(c.setting, c.setting, client));
                EXPECT_EQ(items.find(isc_dpb_user_name)->second, c.setting);
                EXPECT_EQ(items.find(isc_dpb_password)->second, c.setting);
                EXPECT_EQ(items.find(isc_dpb_sql_role_name)->second, c.setting);
                continue;
            }
            try {
                options.DatabaseString("C:\\" + c.setting + ".fdb", client);
                ADD_FAILURE() << "the path was not refused";
            } catch (const DriverError& refused) {
                EXPECT_EQ(std::string(refused.what()),
                          "The database path \"C:\\" + c.setting + ".fdb\" cannot be handed to this client library (" +
                              client.Name() +
                              "), which takes it in the ANSI code page 932, the system's code page, and that code "
                              "page cannot hold it: write it in that code page, or use a Firebird 2.5 or later client "
                              "library, which takes it in UTF-8");
            }
            ConnectionOptions login;
            try {
                login.AttachParameters("SYSDBA", c.setting, client);
                ADD_FAILURE() << "the password was not refused";
            } catch (const DriverError& refused) {
                const std::string text = refused.what();
                EXPECT_TRUE(text.starts_with("The password cannot be handed to this client library")) << text;
                EXPECT_EQ(text.find(c.setting), std::string::npos) << text;
            }
        }
        for (const Generation& client : Utf8Clients()) {
            if (!c.held)
                continue;
            SCOPED_TRACE(client.Name() + ": " + c.setting);
            ConnectionOptions options;
            EXPECT_EQ(options.DatabaseString(c.setting, client), c.utf8);
        }
    }
}

}  // namespace
