// The real program, and a test-only program on the same entry, under an X
// server of the test's own, driven by xdotool as a user would, against real
// databases made from the template.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/FileOpenWatch.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/e2e/WindowActions.h"
#include "tests/e2e/WindowWait.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/DropRefusal.h"
#include "tests/fixtures/IniFiles.h"
#include "tests/fixtures/ScopedEnvironmentVariable.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/fixtures/TestDatabase.h"

namespace {

using Window = VirtualDisplay::Window;

// The main window's designed bounds.
const VirtualDisplay::Bounds kDesignedBounds{248, 162, 360, 201};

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

// The titles of the shown windows once there are `count` of them.
std::vector<std::string> WaitForTitles(ChildProcess& program, const VirtualDisplay& display, std::size_t count)
{
    std::vector<std::string> titles;
    WaitUntil(program, [&] { return (titles = display.Titles()).size() >= count; });
    return titles;
}

// The title, the caption of every failure box, comes from the program file's
// name: TOOL.EXE gives "Tool", and TÜV.EXE (named in UTF-8, as this system
// names files) "Tüv", also under LC_ALL=C, whose character set has no "Ü".
TEST(EndToEnd, FailedRunShowsABoxAndTheWindowStays)
{
    struct NameCase {
        const char* fileName;
        const char* title;
    };
    ScopedEnvironmentVariable locale("LC_ALL", "C");
    IniFiles files(ConnectionSection("/nonexistent/POSDATA.FDB").Text(), DriverSection("libno-such-driver.so"));
    for (const NameCase& name : {NameCase{"TOOL.EXE", "Tool"}, NameCase{"T\xC3\x9CV.EXE", "T\xC3\xBCv"}}) {
        SCOPED_TRACE(name.fileName);
        TempDirectory folder;
        const std::filesystem::path tool = folder.Path() / name.fileName;
        std::filesystem::copy_file(EMPTYTRIGGER_PATH, tool);
        VirtualDisplay display;
        ChildProcess program(tool.string(), {}, display.Name());

        const Window window = WaitForWindow(program, display, "FormEmptyTrigger");
        ASSERT_NE(window, 0u);
        // The window took the keyboard when it was shown, and its button the focus.
        for (const char* key : {"space", "Return"}) {
            SCOPED_TRACE(key);
            display.Xdotool(std::string("key ") + key);
            ASSERT_EQ(WaitForTitles(program, display, 2), (std::vector<std::string>{"FormEmptyTrigger", name.title}));
            const Window box = display.Find(name.title);
            EXPECT_EQ(BoxText(program, display, box), "Unable to Load libno-such-driver.so.");
            PressOk(program, display, box, name.title);
            EXPECT_EQ(display.Find("FormEmptyTrigger"), window);
        }
        display.RequestClose(window);
        EXPECT_EQ(program.Wait(), 0);
    }
}

// The program takes no arguments, and the window system's toolkit takes
// none of its own either: the window keeps its caption, place and size.
TEST(EndToEnd, TheWindowSystemsOptionsDoNotReachTheWindow)
{
    VirtualDisplay display;
    ChildProcess program(EMPTYTRIGGER_PATH, {"-qwindowtitle", "X", "-qwindowgeometry", "10x10+0+0"}, display.Name());

    ASSERT_EQ(WaitForTitles(program, display, 1), std::vector<std::string>{"FormEmptyTrigger"});
    const Window window = display.Find("FormEmptyTrigger");
    EXPECT_EQ(display.WindowBounds(window), kDesignedBounds);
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

// The test-only program's slow window on a display of its own; each press
// of its button notes "start" and "end" lines in a log.
struct SlowRun {
    explicit SlowRun(const std::string& mode, const std::string& screen = "1024x768x24")
        : logSetting("PROBE_LOG", (folder.Path() / "runs.log").string()), display(screen),
          program(WINDOW_PROBE_PATH, {mode}, display.Name()), window(WaitForWindow(program, display, "SlowWindow"))
    {
        display.Xdotool("mousemove --sync " + kButtonCentre);
    }

    std::vector<std::string> Log() const { return Lines(folder.Path() / "runs.log"); }

    // Presses the button; true once the run has started.
    bool Press()
    {
        const std::size_t before = Log().size();
        display.Xdotool("click 1");
        return WaitUntil(program, [&] { return Log().size() > before; });
    }

    // True once `runs` runs have ended.
    bool RunsEnded(std::size_t runs)
    {
        return WaitUntil(program, [&] {
            const std::vector<std::string> lines = Log();
            return lines.size() >= 2 * runs && lines.back() == "end";
        });
    }

    TempDirectory folder;
    ScopedEnvironmentVariable logSetting;
    VirtualDisplay display;
    ChildProcess program;
    const Window window;
};

const std::vector<std::string> kOneRun{"start", "end"};

// Clicks and keys given while a run holds the program are dropped when it
// returns; the next press afterwards starts a run as usual.
TEST(EndToEnd, InputDuringARunStartsNoSecondRun)
{
    SlowRun run("slow");
    ASSERT_NE(run.window, 0u);

    ASSERT_TRUE(run.Press());
    run.display.Xdotool("click 1 click 1 key space key Return");
    ASSERT_TRUE(run.RunsEnded(1));

    ASSERT_TRUE(run.Press());
    ASSERT_TRUE(run.RunsEnded(2));
    run.display.RequestClose(run.window);
    EXPECT_EQ(run.program.Wait(), 0);
    EXPECT_EQ(run.Log(), (std::vector<std::string>{"start", "end", "start", "end"}));
}

// The same after a run that fails: the clicks and keys reach neither the
// window nor the failure box (an Enter would close it unread). The close
// request at the end comes after them in the queue, so a second run they had
// started would be in the log.
TEST(EndToEnd, InputDuringAFailedRunIsDropped)
{
    SlowRun run("failing");
    ASSERT_NE(run.window, 0u);

    ASSERT_TRUE(run.Press());
    run.display.Xdotool("click 1 click 1 key space key Return");
    const Window box = WaitForWindow(run.program, run.display, "window_probe");
    ASSERT_NE(box, 0u);
    PressOk(run.program, run.display, box, "window_probe");
    EXPECT_EQ(run.display.Find("SlowWindow"), run.window);

    run.display.RequestClose(run.window);
    EXPECT_EQ(run.program.Wait(), 0);
    EXPECT_EQ(run.Log(), kOneRun);
}

// A close request (the close box, or Alt+F4 through the window manager)
// given while a run holds the program is no stale input: it is carried out
// once the run has returned, and after a failed run once its box has been
// dismissed. Until then the window stays, behind the box.
TEST(EndToEnd, CloseDuringARunClosesTheWindowAfterwards)
{
    for (const char* mode : {"slow", "failing"}) {
        SCOPED_TRACE(mode);
        SlowRun run(mode);
        ASSERT_NE(run.window, 0u);

        ASSERT_TRUE(run.Press());
        run.display.RequestClose(run.window);
        if (std::string(mode) == "failing") {
            const Window box = WaitForWindow(run.program, run.display, "window_probe");
            ASSERT_NE(box, 0u);
            EXPECT_EQ(run.display.Find("SlowWindow"), run.window);
            PressOk(run.program, run.display, box, "window_probe");
        }
        EXPECT_EQ(run.program.Wait(), 0);
        EXPECT_EQ(run.Log(), kOneRun);
    }
}

// The same for the program itself, whose run is held up here at loading the
// driver: its library is a named pipe, so loading it waits until the test
// opens the other end, and fails when the test closes it unwritten.
TEST(EndToEnd, CloseDuringAFailedRunOfTheProgramEndsItAfterTheBox)
{
    TempDirectory folder;
    const std::filesystem::path driver = folder.Path() / "libdbexpint.so";
    ASSERT_EQ(mkfifo(driver.c_str(), 0600), 0);
    IniFiles files(ConnectionSection("/nonexistent/POSDATA.FDB").Text(), DriverSection(driver.string()));
    VirtualDisplay display;
    ChildProcess program(EMPTYTRIGGER_PATH, {}, display.Name());
    const Window window = WaitForWindow(program, display, "FormEmptyTrigger");
    ASSERT_NE(window, 0u);

    display.Xdotool(kClickButton);
    int loading = -1;
    ASSERT_TRUE(WaitUntil(program, [&] { return (loading = open(driver.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
    display.RequestClose(window);
    display.Sync();
    close(loading);

    const Window box = WaitForWindow(program, display, "Emptytrigger");
    ASSERT_NE(box, 0u);
    EXPECT_EQ(display.Find("FormEmptyTrigger"), window);
    EXPECT_EQ(BoxText(program, display, box), "Unable to Load " + driver.string() + ".");
    PressOk(program, display, box, "Emptytrigger");
    EXPECT_EQ(program.Wait(), 0);
}

// A failure text too long for the screen, on an 800 x 600 screen: the box
// stays on it, and OK (with the focus, as always) closes it.
TEST(EndToEnd, ALongFailureTextKeepsTheBoxOnTheScreen)
{
    std::string lines;
    for (int line = 1; line <= 127; ++line)
        lines += "Line " + std::to_string(line) + " of a failure text that runs on and on\n";
    for (const std::string& text : {lines, "Unable to Load " + std::string(1000, 'W')}) {
        SCOPED_TRACE(text.substr(0, 20));
        ScopedEnvironmentVariable failure("PROBE_FAILURE", text);
        SlowRun run("failing", "800x600x24");
        ASSERT_NE(run.window, 0u);

        ASSERT_TRUE(run.Press());
        const Window box = WaitForWindow(run.program, run.display, "window_probe");
        ASSERT_NE(box, 0u);
        const VirtualDisplay::Bounds bounds = run.display.WindowBounds(box);
        EXPECT_GE(bounds.x, 0);
        EXPECT_GE(bounds.y, 0);
        EXPECT_LE(bounds.x + bounds.width, 800);
        EXPECT_LE(bounds.y + bounds.height, 600);
        PressOk(run.program, run.display, box, "window_probe");
        run.display.RequestClose(run.window);
        EXPECT_EQ(run.program.Wait(), 0);
    }
}

// A folder whose path holds 1,000 line breaks (a hundred folders named
// "x", line break, ten times over), made in `base`.
std::filesystem::path FolderOfAThousandLines(const std::filesystem::path& base)
{
    std::string name;
    for (int line = 0; line < 10; ++line)
        name += "x\n";
    std::filesystem::path folder = base;
    for (int level = 0; level < 100; ++level)
        folder /= name;
    std::filesystem::create_directories(folder);
    return folder;
}

// Clicks where OK sits, at the bottom-right of the box; true once the box
// has gone. A click given just before the box moved is given again where OK
// is now. A loaded machine may take seconds to handle the click.
bool ClickOk(ChildProcess& program, const VirtualDisplay& display, Window box, const std::string& title)
{
    for (int click = 0; click < 3; ++click) {
        const VirtualDisplay::Bounds at = display.WindowBounds(box);
        display.Xdotool("mousemove --sync " + std::to_string(at.x + at.width - 40) + " " +
                        std::to_string(at.y + at.height - 22) + " click 1");
        if (WaitUntil(
                program, [&] { return display.Find(title) == 0; }, std::chrono::seconds(10)))
            return true;
        if (display.WindowBounds(box) == at)
            return false;
    }
    return false;
}

// Under a window manager, which frames a window with a title bar only once
// it is shown, on a small and a larger screen: a failure text of 1,000
// lines (the program in a folder whose path has that many line breaks, and
// no definition files beside it), one with a word of 1,000 characters (the
// database's refusal), and the start-up failure display with such a word,
// where no framed window of the program shows the frame beforehand. The
// box with its frame stays on the screen, and a click where OK sits, at
// the bottom-right of the box, closes it.
TEST(EndToEnd, UnderAWindowManagerTheFailureBoxKeepsOkOnTheScreen)
{
    const std::string word(1000, 'W');
    TestDatabase database;
    DropRefusal refusal(database);
    refusal.Refuse("REC_MASTERTRIGGER2");
    database.Execute("ALTER EXCEPTION TEST_DROP_REFUSED '" + word + "'");
    IniFiles files(ConnectionSection(database.Path()).Text(), DriverSection());
    TempDirectory folder;
    const std::filesystem::path tool = FolderOfAThousandLines(folder.Path()) / "TOOL";
    std::filesystem::copy_file(EMPTYTRIGGER_PATH, tool);

    struct LongTextCase {
        const char* name;
        std::string program;
        std::vector<std::string> arguments;
        std::string boxTitle;
        // The registry's values name the definition files; without them the
        // program looks beside itself.
        bool registryValues;
        int exitCode;
    };
    const LongTextCase cases[] = {
        {"1,000 lines", tool.string(), {}, "Tool", false, 0},
        {"a word of 1,000 characters", EMPTYTRIGGER_PATH, {}, "Emptytrigger", true, 0},
        {"start-up failure", WINDOW_PROBE_PATH, {"unbuildable"}, "Application Error", true, 1},
    };
    ScopedEnvironmentVariable startupFailure("PROBE_FAILURE", word);
    for (const LongTextCase& c : cases) {
        files.WriteRegistry(c.registryValues ? IniFiles::RegistryText(files.ConnectionsPath(), files.DriversPath())
                                             : "[Software\\Borland\\DBExpress]\n");
        for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1280, 800}}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width) + " x " + std::to_string(height));
            VirtualDisplay display(std::to_string(width) + "x" + std::to_string(height) + "x24");
            ChildProcess manager(OPENBOX_PATH, {}, display.Name());
            ASSERT_TRUE(WaitUntil(manager, [&] { return display.WindowsAreManaged(); }));
            ChildProcess program(c.program, c.arguments, display.Name());

            Window window = 0;
            if (c.exitCode == 0) {
                window = WaitForWindow(program, display, "FormEmptyTrigger");
                ASSERT_NE(window, 0u);
                const VirtualDisplay::Bounds bounds = display.WindowBounds(window);
                display.Xdotool("mousemove --sync " + std::to_string(bounds.x + 168) + " " +
                                std::to_string(bounds.y + 72) + " click 1");
            }
            const Window box = WaitForWindow(program, display, c.boxTitle);
            ASSERT_NE(box, 0u);
            // The manager frames the box after it is shown, and the box then
            // fits itself again: what counts is where it comes to rest.
            VirtualDisplay::Bounds frame{};
            int unchanged = 0;
            const auto cameToRest = [&] {
                const VirtualDisplay::Bounds now = display.FrameBounds(box);
                unchanged = now == frame && now != display.WindowBounds(box) ? unchanged + 1 : 0;
                frame = now;
                return unchanged == 15;
            };
            EXPECT_TRUE(WaitUntil(program, cameToRest, std::chrono::seconds(10)));
            EXPECT_TRUE(frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= width &&
                        frame.y + frame.height <= height)
                << "frame at " << frame.x << ", " << frame.y << ", " << frame.width << " x " << frame.height;
            EXPECT_TRUE(ClickOk(program, display, box, c.boxTitle));
            if (window != 0)
                display.RequestClose(window);
            EXPECT_EQ(program.WaitFor(std::chrono::seconds(5)), std::optional<int>(c.exitCode));
        }
    }
}

}  // namespace
