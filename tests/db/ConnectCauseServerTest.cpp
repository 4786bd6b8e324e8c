// Why a connect to the loopback server failed, told from the codes the
// server sends: a wrong password, and a database file the server does not
// have. The server words the system's error itself and sends the text, not
// its number, so a missing file is told by isc_io_open_err alone.
#include "db/ConnectFailure.h"
#include "tests/db/ServerDatabaseTest.h"
#include "tests/db/ShopFixture.h"

#include <gtest/gtest.h>

#include <ibase.h>

namespace {

using Kind = DatabaseStatusItem::Kind;

class ConnectCauseServerTest : public ServerDatabaseTest {
protected:
    EDatabaseError FailureOfLogin(const std::string& path, const std::string& password)
    {
        Shop shop(settings->DatabaseString(path), LoginTo(settings->DatabaseString(path), settings->owner, password));
        return OpenFailure(shop);
    }
};

TEST_F(ConnectCauseServerTest, AWrongPasswordAndAMissingFileAreToldApart)
{
    const EDatabaseError wrongPassword = FailureOfLogin(database->Path(), settings->ownerPassword + "x");
    EXPECT_EQ(wrongPassword.Status(), (std::vector<DatabaseStatusItem>{{Kind::Error, isc_login, 0}}));
    EXPECT_EQ(ConnectCauseOf(wrongPassword), ConnectCause::WrongLogin);

    const EDatabaseError missing = FailureOfLogin(database->Path() + ".missing", settings->ownerPassword);
    EXPECT_EQ(missing.Status(),
              (std::vector<DatabaseStatusItem>{{Kind::Error, isc_io_error, 0}, {Kind::Error, isc_io_open_err, 0}}))
        << missing.Message();
    EXPECT_EQ(ConnectCauseOf(missing), ConnectCause::DatabaseNotFound);
}

}  // namespace
