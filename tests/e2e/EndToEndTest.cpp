// The real program, and a test-only program on the same entry, under an X
// server of the test's own, driven by xdotool as a user would, against real
// databases made from the template.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/FileOpenWatch.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/IniFiles.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/fixtures/TestDatabase.h"

namespace {

using Window = VirtualDisplay::Window;

// The main window's designed bounds, and a click in the middle of its button
// (248 + 88 + 161 / 2, 162 + 32 + 81 / 2).
const VirtualDisplay::Bounds kDesignedBounds{248, 162, 360, 201};
const char* const kClickButton = "mousemove --sync 416 234 click 1";

// Waits until `done` holds; false when the program ended first without it.
bool WaitUntil(ChildProcess& program, const std::function<bool()>& done)
{
    while (!done()) {
        if (!program.Running())
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

Window WaitForWindow(ChildProcess& program, const VirtualDisplay& display, const std::string& title)
{
    Window window = 0;
    WaitUntil(program, [&] { return (window = display.Find(title)) != 0; });
    return window;
}

// The text of a message box, selected with the mouse as a user would copy
// it: a drag from the text's top-left corner (right of the icon) to the
// bottom-right corner of the box, above the button row.
std::string BoxText(ChildProcess& program, const VirtualDisplay& display, Window box)
{
    display.ClearSelection();
    const VirtualDisplay::Bounds bounds = display.WindowBounds(box);
    display.Xdotool("mousemove --sync " + std::to_string(bounds.x + 62) + " " + std::to_string(bounds.y + 12) +
                    " mousedown 1 mousemove --sync " + std::to_string(bounds.x + bounds.width - 4) + " " +
                    std::to_string(bounds.y + bounds.height - 45) + " mouseup 1");
    WaitUntil(program, [&] { return display.HasSelection(); });
    return display.SelectedText();
}

void PressOk(ChildProcess& program, const VirtualDisplay& display, Window box, const std::string& title)
{
    display.Xdotool("windowfocus --sync " + std::to_string(box) + " key Return");
    WaitUntil(program, [&] { return display.Find(title) == 0; });
}

TEST(EndToEnd, PressRemovesTheListedTriggersAndEnds)
{
    TestDatabase database;
    IniFiles files(ConnectionSection(database.Path()).Text(), DriverSection());
    VirtualDisplay display;
    ChildProcess program(EMPTYTRIGGER_PATH, {}, display.Name());

    const Window window = WaitForWindow(program, display, "FormEmptyTrigger");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(display.WindowBounds(window), kDesignedBounds);
    EXPECT_EQ(display.IconSize(window), std::make_pair(32, 32));

    display.Xdotool(kClickButton);
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
}

TEST(EndToEnd, ClosingWithoutAPressReadsNoDefinitionFile)
{
    TestDatabase database;
    IniFiles files(ConnectionSection(database.Path()).Text(), DriverSection());
    FileOpenWatch watch({files.ConnectionsPath(), files.DriversPath(), database.Path()});
    VirtualDisplay display;
    ChildProcess program(EMPTYTRIGGER_PATH, {}, display.Name());

    const Window window = WaitForWindow(program, display, "FormEmptyTrigger");
    ASSERT_NE(window, 0u);
    display.RequestClose(window);
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_TRUE(watch.Opened().empty());

    // The watch does see an opening.
    std::ifstream(files.ConnectionsPath()).get();
    EXPECT_EQ(watch.Opened(), std::set<std::string>{files.ConnectionsPath()});
}

// The program file is called TOOL.EXE here, so its title, the caption of
// every failure box, is "Tool".
TEST(EndToEnd, FailedRunShowsABoxAndTheWindowStays)
{
    IniFiles files(ConnectionSection("/nonexistent/POSDATA.FDB").Text(), DriverSection("libno-such-driver.so"));
    TempDirectory folder;
    const std::filesystem::path tool = folder.Path() / "TOOL.EXE";
    std::filesystem::copy_file(EMPTYTRIGGER_PATH, tool);
    VirtualDisplay display;
    ChildProcess program(tool.string(), {}, display.Name());

    const Window window = WaitForWindow(program, display, "FormEmptyTrigger");
    ASSERT_NE(window, 0u);
    // The window took the keyboard when it was shown, and its button the focus.
    for (const char* key : {"space", "Return"}) {
        SCOPED_TRACE(key);
        display.Xdotool(std::string("key ") + key);
        const Window box = WaitForWindow(program, display, "Tool");
        ASSERT_NE(box, 0u);
        EXPECT_EQ(BoxText(program, display, box), "Unable to Load libno-such-driver.so.");
        PressOk(program, display, box, "Tool");
        EXPECT_EQ(display.Find("FormEmptyTrigger"), window);
    }
    display.RequestClose(window);
    EXPECT_EQ(program.Wait(), 0);
}

TEST(EndToEnd, UnbuildableMainWindowShowsTheStartupFailure)
{
    VirtualDisplay display;
    ChildProcess program(WINDOW_PROBE_PATH, {"unbuildable"}, display.Name());

    const Window box = WaitForWindow(program, display, "Application Error");
    ASSERT_NE(box, 0u);
    const std::string text = BoxText(program, display, box);
    // The box wraps the first line where it is too long for it.
    const std::regex lines("^Exception EDatabaseError in module window_probe at\\s[0-9A-F]{8}\\.\r?\n"
                           "The main window cannot be created\\.\r?\n?$");
    EXPECT_TRUE(std::regex_search(text, lines)) << text;
    PressOk(program, display, box, "Application Error");
    EXPECT_EQ(program.Wait(), 1);
}

std::vector<std::string> Lines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Clicks and keys given while a run holds the program are dropped when it
// returns; the next press afterwards starts a run as usual.
TEST(EndToEnd, InputDuringARunStartsNoSecondRun)
{
    TempDirectory folder;
    const std::filesystem::path log = folder.Path() / "runs.log";
    ScopedEnvironmentVariable logSetting("PROBE_LOG", log.string());
    VirtualDisplay display;
    ChildProcess program(WINDOW_PROBE_PATH, {"slow"}, display.Name());
    const Window window = WaitForWindow(program, display, "SlowWindow");
    ASSERT_NE(window, 0u);

    const auto runsEnded = [&](std::size_t runs) {
        const std::vector<std::string> lines = Lines(log);
        return lines.size() >= 2 * runs && lines.back() == "end";
    };
    display.Xdotool(kClickButton);
    ASSERT_TRUE(WaitUntil(program, [&] { return !Lines(log).empty(); }));
    display.Xdotool("click 1 click 1 key space key Return");
    ASSERT_TRUE(WaitUntil(program, [&] { return runsEnded(1); }));

    display.Xdotool("click 1");
    ASSERT_TRUE(WaitUntil(program, [&] { return runsEnded(2); }));
    display.RequestClose(window);
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"start", "end", "start", "end"}));
}

}  // namespace
