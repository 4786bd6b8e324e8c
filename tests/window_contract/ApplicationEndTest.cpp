// How the application ends: each case with an application object of its
// own, made and destroyed by the test as the program's entry does.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/ProgramPath.h"
#include "tests/window_contract/ApplicationRun.h"
#include "tests/window_contract/WindowProbe.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ProgramEntry.h"

namespace {

// Shutdown takes the forms after the loop, the last created first, and each
// form's control before its other parts, which go last made first.
TEST(ApplicationEnd, ClosingTheMainWindowEndsTheApplicationInOrder)
{
    for (const CloseGesture& gesture : CloseGestures()) {
        SCOPED_TRACE(gesture.name);
        const RunOutcome outcome = RunWith([&gesture](TForm& mainForm) { gesture.give(mainForm); });
        EXPECT_TRUE(outcome.terminated);
        EXPECT_FALSE(outcome.endedByTheTest);
        EXPECT_TRUE(outcome.boxes.empty());
        ASSERT_FALSE(Journal().empty());
        EXPECT_EQ(Journal().front(), "run returned");
        EXPECT_EQ(FormEnds(), FormsEndedInOrder());
    }
}

// Neither a failure box's own loop ending nor the main window going out of
// sight ends the application's loop; only the quit request does.
TEST(ApplicationEnd, FailureBoxAndHiddenWindowsLeaveTheLoopRunning)
{
    bool loopRanOn = false;
    const RunOutcome outcome = RunWith([&](TForm& mainForm) {
        Application->Dispatch([] { throw std::runtime_error("run failed"); });
        HideWindow(mainForm);
        RunSoon([&loopRanOn] {
            loopRanOn = true;
            Application->Terminate();
        });
    });
    EXPECT_EQ(outcome.boxes.size(), 1u);
    EXPECT_TRUE(loopRanOn);
    EXPECT_TRUE(outcome.terminated);
    EXPECT_FALSE(outcome.endedByTheTest);
}

// The system tells the program that the user's session ends, with the
// window idle or with a failure box open: the box closes by itself, the
// loop ends and the forms go in order.
TEST(ApplicationEnd, TheSessionsEndClosesTheBoxAndEndsTheApplication)
{
    for (const SessionEnd& end : SessionEnds()) {
        for (const bool boxOpen : {false, true}) {
            SCOPED_TRACE(std::string(end.name) + (boxOpen ? ", box open" : ", idle"));
            TForm* mainForm = nullptr;
            const RunOutcome outcome = RunWith(
                [&](TForm& form) {
                    mainForm = &form;
                    if (!boxOpen) {
                        end.give(form);
                        return;
                    }
                    Application->Dispatch([] { throw std::runtime_error("run failed"); });
                    Journal().push_back("box closed");
                },
                [&] { end.give(*mainForm); }, false);
            EXPECT_EQ(outcome.boxes.size(), boxOpen ? 1u : 0u);
            EXPECT_TRUE(outcome.terminated);
            EXPECT_FALSE(outcome.endedByTheTest);
            EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "box closed"), boxOpen ? 1 : 0);
            EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "run returned"), 1);
            EXPECT_EQ(FormEnds(), FormsEndedInOrder());
        }
    }
}

// A failure that escapes a handler once the session has ended finds nobody
// to answer a box: its text goes to the standard error stream, the
// session's log.
TEST(ApplicationEnd, AFailureAsTheSessionEndsGoesToStandardError)
{
    for (const SessionEnd& end : SessionEnds()) {
        SCOPED_TRACE(end.name);
        bool ending = false;
        std::string written;
        const RunOutcome outcome = RunWith([&](TForm& mainForm) {
            end.give(mainForm);
            ending = Application->SessionEnding();
            testing::internal::CaptureStderr();
            Application->Dispatch([] { throw std::runtime_error("The run failed"); });
            written = testing::internal::GetCapturedStderr();
        });
        EXPECT_TRUE(ending);
        EXPECT_TRUE(outcome.boxes.empty());
        EXPECT_EQ(written, "window_contract_tests: The run failed.\n");
    }
}

// The run holds the thread, so the window cannot close while it lasts; it
// closes once the run has returned, and a click given meanwhile starts no
// second run.
TEST(ApplicationEnd, ACloseRequestGivenDuringARunIsCarriedOutAfterIt)
{
    for (const CloseGesture& gesture : CloseGestures()) {
        SCOPED_TRACE(gesture.name);
        const RunOutcome outcome = RunPressed([&gesture](RunningForm& form) {
            form.duringRun = [&gesture, &form](TForm&) {
                GiveClick(form.button);
                gesture.give(form);
            };
        });
        EXPECT_EQ(outcome.runs, 1);
        EXPECT_FALSE(outcome.endedByTheTest);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"handler returned", "run returned", "form destroyed"}));
    }
}

// After a failed run the failure box opens first, with the window behind
// it; the window closes once the box has been dismissed.
TEST(ApplicationEnd, ACloseRequestGivenDuringAFailedRunIsCarriedOutAfterTheBox)
{
    for (const CloseGesture& gesture : CloseGestures()) {
        SCOPED_TRACE(gesture.name);
        TForm* window = nullptr;
        std::atomic<bool> shownWhileOpen = false;
        const RunOutcome outcome = RunPressed(
            [&](RunningForm& form) {
                window = &form;
                form.failing = true;
                form.duringRun = gesture.give;
            },
            [&] { shownWhileOpen = IsShown(*window); });
        EXPECT_EQ(outcome.boxes.size(), 1u);
        EXPECT_TRUE(shownWhileOpen);
        EXPECT_EQ(outcome.runs, 1);
        EXPECT_FALSE(outcome.endedByTheTest);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"handler returned", "run returned", "form destroyed"}));
    }
}

class UnbuildableForm : public TForm {
public:
    UnbuildableForm() { throw EDatabaseError("The main window cannot be created"); }
};

// The program's entry as the program runs it: exit code 0 after an orderly
// end, 1 after a failure that escapes the entry, shown by the start-up
// failure display, which names the module and the offset of the raise.
TEST(ApplicationEnd, TheEntrysEndGivesTheExitCode)
{
    static char name[] = "window_contract_tests";
    char* argv[] = {name, nullptr};
    int argc = 1;

    const int orderly = RunProgram(argc, argv, [] {
        Application->Initialize();
        TForm* form = nullptr;
        Application->CreateForm(form);
        RunSoon([form] { form->Close(); });
        Application->Run();
    });
    EXPECT_EQ(orderly, 0);

    // The box opens once the entry has returned, while the application
    // object lives on.
    std::optional<BoxProbe> boxes;
    const int failed = RunProgram(argc, argv, [&boxes] {
        Application->Initialize();
        boxes.emplace();
        UnbuildableForm* form = nullptr;
        Application->CreateForm(form);
        Application->Run();
    });
    EXPECT_EQ(failed, 1);
    const std::vector<SeenBox> seen = boxes->Boxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Application Error");
    const std::string module = std::regex_replace(platform::FileNameOf(platform::ProgramFilePath()),
                                                  std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    const std::regex text("Exception EDatabaseError in module " + module +
                          " at [0-9A-F]{8}\\.\r\nThe main window cannot be created\\.\r\n");
    EXPECT_TRUE(std::regex_match(seen[0].text, text)) << seen[0].text;
}

}  // namespace
