// The real program against a server that meets clients as the servers
// before Firebird 3 did: the legacy login alone, its users kept by the
// legacy user manager, no wire encryption. A real Firebird 3 server of the
// test's own, configured so; the program under an X server of the test's
// own, driven by xdotool.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/e2e/WindowActions.h"
#include "tests/e2e/WindowWait.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/IniFiles.h"
#include "tests/fixtures/LegacyServerDatabase.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TestDatabase.h"

namespace {

using Window = VirtualDisplay::Window;

const std::string kBoxTitle = "Emptytrigger";

class LegacyServerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto settings = ServerSettings::Load();
        ASSERT_TRUE(settings) << "the loopback server did not start";
        legacy_.emplace(*settings);
    }

    const ServerDatabase& Database() const { return legacy_->Database(); }

    // The definition files of a shop whose [Tavlin] logs in as the owner
    // with `password`.
    IniFiles Files(const std::string& password) const
    {
        return IniFiles(ConnectionSection(Database().DatabaseString())
                            .Set("User_Name", legacy_->Settings().owner)
                            .Set("Password", password)
                            .Text(),
                        DriverSection());
    }

    const std::string& OwnerPassword() const { return legacy_->Settings().ownerPassword; }

private:
    std::optional<LegacyServerDatabase> legacy_;
};

TEST_F(LegacyServerWindow, PressLogsInAndRemovesTheListedTriggers)
{
    const IniFiles files = Files(OwnerPassword());
    VirtualDisplay display;
    ChildProcess program(EMPTYTRIGGER_PATH, {}, display.Name());
    ASSERT_NE(WaitForWindow(program, display, "FormEmptyTrigger"), 0u);

    display.Xdotool(kClickButton);

    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(Database().Triggers(), TestDatabase::SurvivingTriggers());
}

// The legacy login compares the first 8 characters of a password, so the
// wrong one differs within them.
TEST_F(LegacyServerWindow, WrongPasswordShowsTheDatabasesTextAndTheWindowStays)
{
    const TriggerTables original = Database().Triggers();
    const IniFiles files = Files("wrong-pw");
    VirtualDisplay display;
    ChildProcess program(EMPTYTRIGGER_PATH, {}, display.Name());
    const Window window = WaitForWindow(program, display, "FormEmptyTrigger");
    ASSERT_NE(window, 0u);

    display.Xdotool(kClickButton);

    Window box = 0;
    ASSERT_TRUE(WaitUntil(program, [&] { return (box = display.Find(kBoxTitle)) != 0; }));
    EXPECT_EQ(BoxText(program, display, box),
              "Your user name and password are not defined. Ask your database administrator to set up a Firebird "
              "login.");
    PressOk(program, display, box, kBoxTitle);
    EXPECT_EQ(display.Find("FormEmptyTrigger"), window);
    display.RequestClose(window);
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(Database().Triggers(), original);
}

}  // namespace
