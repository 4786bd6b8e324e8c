// The real program under Wine over each client profile of the stand-in: the
// exports of one client generation, with its server generation's answers,
// in front of a real database. A press removes the listed triggers and ends
// the program. Each older profile is its own library, gds32-<profile>.dll,
// named as VendorLib; the stand-in notes which profile served the program.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "removal/RemovalList.h"
#include "tests/e2e_win32/ProgramFolder.h"
#include "tests/e2e_win32/ProgramRun.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/FirebirdAttachment.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"

namespace {

class ProfileEndToEnd : public testing::TestWithParam<const char*> {};

TEST_P(ProfileEndToEnd, PressRemovesTheListedTriggersAndEnds)
{
    const std::string profile = GetParam();
    const std::string client = profile == "firebird3" ? "gds32.dll" : "gds32-" + profile + ".dll";
    ProgramFolder folder("EmptyTrigger.exe", client);
    folder.Write("dbxconnections.ini", ConnectionSection(folder.DatabasePath()).Text());
    folder.Write("dbxdrivers.ini", DriverSection("dbexpint.dll", client));
    TriggerTables expected = FirebirdAttachment(folder.DatabasePath(), "SYSDBA").Triggers();
    for (const RemovalEntry& entry : kRemovalList)
        expected.erase(std::string(entry.trigger));
    const std::string log = folder.DatabasePath() + ".profile.log";

    {
        // The test's own attachments, through the Firebird 3 stand-in, stay
        // out of the note.
        const ScopedEnvironmentVariable profileLog("STANDIN_PROFILE_LOG", log);
        ProgramRun program(folder.ProgramPath());
        ASSERT_NE(program.MainWindow(), nullptr);
        program.ClickButton();
        EXPECT_EQ(program.ExitCode(), 0);
        const std::vector<ProgramRun::Box> boxes = program.BoxesAnsweredAtExit();
        EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    }

    EXPECT_EQ(ReadText(log), profile + "\n");
    EXPECT_EQ(FirebirdAttachment(folder.DatabasePath(), "SYSDBA").Triggers(), expected);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileEndToEnd,
                         testing::Values("interbase6", "interbase2007", "firebird15", "firebird21", "firebird25",
                                         "firebird3"),
                         [](const testing::TestParamInfo<const char*>& profile) { return std::string(profile.param); });

}  // namespace
