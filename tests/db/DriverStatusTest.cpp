// The codes of a driver's failure reach the program's failure, through a
// stand-in driver that gives codes of its choosing.
#include "tests/db/ShopFixture.h"
#include "tests/db/StatusItemPrinting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using Kind = DatabaseStatusItem::Kind;

namespace {

// Every code the driver gives, in order, however many: the program asks
// again when its first room is too small, and leaves out a kind it does
// not know. A failure the driver gives no codes for has none.
TEST(DriverStatusTest, TheDriversCodesReachTheFailureInOrder)
{
    TempDirectory directory;
    const auto withDatabase = [&](const std::string& database) {
        return [=](IniFiles& files) {
            files.WriteConnections(ConnectionSection(database).Text());
            files.WriteDrivers("[Interbase]\nLibraryName=" OPTION_RECORDING_DRIVER_PATH
                               "\nVendorLib=libvendor.so\nGetDriverFunc=getSQLDriverINTERBASE\n");
        };
    };
    Shop withCodes((directory.Path() / "A.FDB").string(), withDatabase("refuse-with-codes"));
    const EDatabaseError failure = OpenFailure(withCodes);
    EXPECT_EQ(failure.Message(), "refused with codes by the recording driver");
    std::vector<DatabaseStatusItem> expected;
    for (std::int64_t i = 0; i < 12; ++i)
        expected.insert(expected.end(), {{Kind::Error, 335544721 + i, 0}, {Kind::System, 100 + i, DBX_SYSTEM_UNIX}});
    expected.push_back({Kind::System, 10061, DBX_SYSTEM_WIN32});
    EXPECT_EQ(failure.Status(), expected);

    Shop withoutCodes((directory.Path() / "B.FDB").string(), withDatabase("refuse"));
    EXPECT_TRUE(OpenFailure(withoutCodes).Status().empty());
}

}  // namespace
