// The real program over each client profile: the API surface of one client
// generation, with its server generation's answers, in front of a real
// database. A press removes the listed triggers and ends the program,
// whichever generation the client is.
#include <gtest/gtest.h>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/e2e/WindowActions.h"
#include "tests/e2e/WindowWait.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/IniFiles.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/support/ProfileLibrary.h"

namespace {

class ProfileEndToEnd : public ::testing::TestWithParam<const ClientProfile*> {};

TEST_P(ProfileEndToEnd, PressRemovesTheListedTriggersAndEnds)
{
    TestDatabase database;
    IniFiles files(ConnectionSection(database.Path()).Text(),
                   DriverSection("libdbexpint.so", ProfileLibraryPath(*GetParam())));
    VirtualDisplay display;
    ChildProcess program(EMPTYTRIGGER_PATH, {}, display.Name());

    ASSERT_NE(WaitForWindow(program, display, "FormEmptyTrigger"), 0u);
    display.Xdotool(kClickButton);
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileEndToEnd, ::testing::ValuesIn(ClientProfiles()),
                         [](const ::testing::TestParamInfo<const ClientProfile*>& info) {
                             return ProfileTestName(info.param);
                         });

}  // namespace
