// The driver library's entry function, loaded as the connection loads it,
// where no client library can be had: the driver is refused.
#include <gtest/gtest.h>

#include "tests/driver/DriverCalls.h"

namespace {

TEST(DriverEntryTest, FailsWhenTheClientLibraryIsMissingOrLacksACall)
{
    // The driver library itself lacks every call of the client.
    for (const char* vendorLib :
         std::initializer_list<const char*>{"/nonexistent/libfbclient.so.2", DRIVER_LIBRARY_PATH, "", nullptr}) {
        SCOPED_TRACE(vendorLib != nullptr ? vendorLib : "no name");
        DbxDriver* driver = reinterpret_cast<DbxDriver*>(1);
        const DbxDriverApi* api = reinterpret_cast<const DbxDriverApi*>(1);
        EXPECT_EQ(DriverEntry()(vendorLib, "", &driver, &api), DBX_ERROR);
        EXPECT_EQ(driver, nullptr);
        EXPECT_EQ(api, nullptr);
    }
}

}  // namespace
