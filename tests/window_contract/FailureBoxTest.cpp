// The two message boxes: the failure box for a failure that escapes a
// handler, captioned with the application's title, and the start-up failure
// display for one that escapes the program's entry.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "tests/window_contract/TestApplication.h"
#include "tests/window_contract/WindowProbe.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/StartupFailure.h"
#include "ui/StartupFailureText.h"

namespace {

// The texts every window system shows as they are: ASCII, and nothing that
// a window system could read as markup or an accelerator.
TEST(FailureBox, ShowsTheTextWithThePeriodRule)
{
    struct TextCase {
        const char* failureText;
        const char* boxText;
    };
    const TextCase cases[] = {
        {"Unable to Load no-such-driver", "Unable to Load no-such-driver."},  // a letter
        {"Error 42", "Error 42."},                                            // a digit
        {"Missing Database property.", "Missing Database property."},         // already a period
        {"first line\r\nsecond line\r\n", "first line\r\nsecond line\r\n"},   // a line break
        {"Field 'X' not found in 'Y'", "Field 'X' not found in 'Y'"},         // a single quote
        {"Registry File '/x/dbxconnections.ini'", "Registry File '/x/dbxconnections.ini'"},
        {"say \"hello\"", "say \"hello\""},  // a double quote
        {"done!", "done!"},
        {"a-", "a-"},   // "-" is the last byte below "."
        {"a/", "a/."},  // "/" the first above it
        {"ratio:", "ratio:."},
        {"[x]", "[x]."},
        {"tab\t", "tab\t"},
        {"blank ", "blank "},
        {"<b>not bold</b>", "<b>not bold</b>."},  // no markup
        {"&Empty", "&Empty."},                    // no accelerator
        {"", ""},
    };
    TestApplication application;
    const BoxProbe boxes;
    for (const TextCase& c : cases)
        application->HandleException(Exception(c.failureText));

    const std::vector<SeenBox> seen = boxes.Boxes();
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].failureText);
        EXPECT_EQ(seen[i].text, cases[i].boxText);
        EXPECT_EQ(seen[i].caption, "window_contract_tests");
        EXPECT_TRUE(seen[i].stopIcon);
        EXPECT_EQ(seen[i].buttons, std::vector<std::string>{"OK"});
    }
}

TEST(FailureBox, ShowsAnyStandardFailureByItsText)
{
    TestApplication application;
    const BoxProbe boxes;
    application->HandleException(std::runtime_error("out of range"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "out of range.");
}

// The mouse capture is gone before the box opens; while it is open no
// shown window of the application takes input; afterwards the windows take
// input again, one disabled before stays so, and the window that was active
// is active again with the focus where it was.
TEST(FailureBox, BlocksTheWindowsAndGivesTheFocusBackAfterwards)
{
    TestApplication application;
    TForm form;
    TButton first(form);
    TButton second(form);
    first.SetBounds(10, 10, 80, 30);
    second.SetBounds(10, 50, 80, 30);
    int presses = 0;
    second.OnClick = [&presses](TObject*) { ++presses; };
    TForm other;
    TForm disabledBefore;
    ShowInactive(other);
    ShowInactive(disabledBefore);
    DisableWindow(disabledBefore);
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    ASSERT_NO_FATAL_FAILURE(PressKey(Key::Tab));
    ASSERT_TRUE(HasFocus(second));
    HoldCapture(second);
    ASSERT_TRUE(CaptureHeld());

    std::atomic<bool> takesInputWhileOpen = true;
    std::atomic<bool> otherTakesInputWhileOpen = true;
    std::atomic<bool> captureWhileOpen = true;
    const BoxProbe boxes([&] {
        takesInputWhileOpen = TakesInput(form);
        otherTakesInputWhileOpen = TakesInput(other);
        captureWhileOpen = CaptureHeld();
    });
    application->HandleException(Exception("failed"));

    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_FALSE(takesInputWhileOpen);
    EXPECT_FALSE(otherTakesInputWhileOpen);
    EXPECT_FALSE(captureWhileOpen);
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(TakesInput(form));
    EXPECT_TRUE(TakesInput(other));
    EXPECT_FALSE(TakesInput(disabledBefore));
    EXPECT_TRUE(DeliverUntil([&form] { return IsActive(form); }));
    EXPECT_TRUE(HasFocus(second));
    PressKey(Key::Space);
    EXPECT_EQ(presses, 1);
}

// The start-up failure display: captioned "Application Error", owned by no
// window, modal to the whole program.
TEST(StartupFailure, ShowsAnApplicationErrorBoxWithoutOwnerModalToTheProgram)
{
    TestApplication application;
    // A window of the program that the box must block.
    TForm form;
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    std::atomic<bool> formTakesInputWhileOpen = true;
    const BoxProbe boxes([&] { formTakesInputWhileOpen = TakesInput(form); });
    const Exception failure("window cannot be created");
    ShowStartupFailure(failure);

    const std::vector<SeenBox> seen = boxes.Boxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Application Error");
    EXPECT_EQ(seen[0].text, StartupFailureText(failure));
    EXPECT_TRUE(seen[0].stopIcon);
    EXPECT_EQ(seen[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(seen[0].owned);
    EXPECT_FALSE(formTakesInputWhileOpen);
    EXPECT_TRUE(TakesInput(form));
}

}  // namespace
