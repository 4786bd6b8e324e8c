// Forms and buttons: scrolling, tab order and focus, and what becomes of a
// failure that escapes a button's handler.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/Exception.h"
#include "tests/window_contract/TestApplication.h"
#include "tests/window_contract/WindowProbe.h"
#include "ui/Button.h"
#include "ui/Form.h"

namespace {

TEST(Form, ScrollsWhenSmallerThanItsControlsWhichKeepTheirPlaces)
{
    struct SizeCase {
        int width;
        int height;
        ScrollBars bars;
    };
    // The button's extent is 249 x 113; a bar takes room from the other
    // direction.
    // clang-format off
    const SizeCase cases[] = {
        {360, 201, {false, false}},
        {249, 113, {false, false}},
        {200, 201, {true, false}},
        {360, 90, {false, true}},
        {120, 60, {true, true}},
        {255, 100, {true, true}},  // the vertical bar leaves too little width
        {360, 201, {false, false}},
    };
    // clang-format on
    TestApplication application;
    TForm form;
    TButton button(form);
    button.SetBounds(88, 32, 161, 81);
    form.SetBounds(248, 162, 360, 201);
    ShowInactive(form);

    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        SetClientRoom(form, c.width, c.height);
        EXPECT_EQ(ScrollBarsOf(form), c.bars);
        EXPECT_EQ(PlaceOf(button), (ProbeBounds{88, 32, 161, 81}));
    }
}

// Activating the form gives the focus to the first control in tab order
// that can take it, passing over one that is disabled or hidden; Tab moves
// it along the tab order.
TEST(Form, FocusFollowsTheTabOrder)
{
    TestApplication application;
    TForm form;
    TButton createdFirst(form);
    TButton createdSecond(form);
    TButton createdThird(form);
    createdFirst.SetBounds(0, 0, 50, 20);
    createdSecond.SetBounds(0, 30, 50, 20);
    createdThird.SetBounds(0, 60, 50, 20);
    createdFirst.SetTabOrder(2);
    createdSecond.SetTabOrder(0);
    createdThird.SetTabOrder(1);
    EXPECT_EQ(createdFirst.TabOrder(), 2);
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    EXPECT_TRUE(HasFocus(createdSecond));

    PressKey(Key::Tab);
    EXPECT_TRUE(HasFocus(createdThird));
    PressKey(Key::Tab);
    EXPECT_TRUE(HasFocus(createdFirst));
    PressKey(Key::Tab);
    EXPECT_TRUE(HasFocus(createdSecond));
}

TEST(Form, FocusPassesOverControlsThatCannotTakeIt)
{
    TestApplication application;
    TForm form;
    TButton disabled(form);
    TButton hidden(form);
    TButton last(form);
    hidden.SetTabOrder(1);
    last.SetTabOrder(2);
    DisableControl(disabled);
    HideControl(hidden);
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    EXPECT_TRUE(HasFocus(last));
}

// Each kind of failure a handler can throw reaches the failure box, and the
// process and its window go on.
TEST(Form, FailureEscapingAHandlerIsShownAndTheWindowGoesOn)
{
    struct ThrowCase {
        std::function<void()> raise;
        std::string boxText;
    };
    const ThrowCase cases[] = {
        {[] { throw Exception("own failure"); }, "own failure."},
        {[] { throw std::runtime_error("standard failure"); }, "standard failure."},
        {[] { throw 42; }, "Unknown failure."},
    };
    TestApplication application;
    TForm form;
    TButton button(form);
    button.SetBounds(0, 0, 100, 30);
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));

    const BoxProbe boxes;
    for (const ThrowCase& c : cases) {
        button.OnClick = [&c](TObject*) { c.raise(); };
        PressKey(Key::Space);
    }
    int clicks = 0;
    button.OnClick = [&clicks](TObject*) { ++clicks; };
    PressKey(Key::Space);

    const std::vector<SeenBox> seen = boxes.Boxes();
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(seen[i].text, cases[i].boxText);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(IsShown(form));
}

}  // namespace
