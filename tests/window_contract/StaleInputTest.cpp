// Input given while a handler held the thread reaches the window only after
// the handler has returned; it must neither start the handler again nor
// close the failure box that the handler's failure opens. The input is
// stamped with the window system's clock as it is given.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/Exception.h"
#include "tests/window_contract/TestApplication.h"
#include "tests/window_contract/WindowProbe.h"
#include "ui/Button.h"
#include "ui/Form.h"

namespace {

class InputDuringARun : public testing::Test {
protected:
    void SetUp() override
    {
        button.SetBounds(10, 10, 100, 30);
        button.OnClick = [this](TObject*) {
            ++runs;
            if (runs == 1 && duringFirstRun)
                duringFirstRun();
            // The run lasts a while; input given in it is stamped before its end.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (failing)
                throw Exception("run failed");
        };
        ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    }

    TestApplication application;
    TForm form;
    TButton button{form};
    int runs = 0;
    bool failing = false;
    std::function<void()> duringFirstRun;
};

TEST_F(InputDuringARun, PressesGivenWhileARunLastedAreDropped)
{
    duringFirstRun = [this] {
        GiveKey(Key::Space);
        GiveKey(Key::Return);
        GiveClick(button);
    };
    PressKey(Key::Space);
    DeliverWaiting();
    EXPECT_EQ(runs, 1);

    // Input given afterwards counts again.
    PressKey(Key::Space);
    EXPECT_EQ(runs, 2);
    Click(button);
    EXPECT_EQ(runs, 3);
}

TEST_F(InputDuringARun, AnEnterGivenWhileARunLastedLeavesItsFailureBoxOpen)
{
    failing = true;
    duringFirstRun = [] { GiveKey(Key::Return); };
    const BoxProbe boxes;
    PressKey(Key::Space);
    // Had the Enter reached the box, it would have closed before anyone saw it.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(runs, 1);
    // The Enter reached nothing else either: the button (the default one) ran once.
    DeliverWaiting();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// What code does (a click it makes) is no input the user gave, and is never
// dropped.
TEST_F(InputDuringARun, ClicksByCodeAreNeverDropped)
{
    duringFirstRun = [this] { GiveClickByCode(button); };
    PressKey(Key::Space);
    DeliverWaiting();
    EXPECT_EQ(runs, 2);
    ClickByCode(button);
    EXPECT_EQ(runs, 3);
}

}  // namespace
