// Input given while a handler held the thread reaches the window only after
// the handler has returned; it must neither start the handler again nor
// close the failure box that the handler's failure opens. The input here is
// real: the system stamps it with its time as it is given.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "platform/Exception.h"
#include "tests/window_win32/BoxWatcher.h"
#include "tests/window_win32/Messages.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/win32/WindowOf.h"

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
            Sleep(50);
            if (failing)
                throw Exception("run failed");
        };
        ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    }

    TForm form;
    TButton button{form};
    const HWND control = Win32WindowOf(button);
    int runs = 0;
    bool failing = false;
    std::function<void()> duringFirstRun;
};

TEST_F(InputDuringARun, PressesGivenWhileARunLastedAreDropped)
{
    duringFirstRun = [this] {
        SendKey(VK_SPACE);
        SendKey(VK_RETURN);
        SendClick(control);
    };
    PressKey(VK_SPACE);
    DeliverWaiting();
    EXPECT_EQ(runs, 1);

    // Input given afterwards counts again.
    PressKey(VK_SPACE);
    EXPECT_EQ(runs, 2);
    Click(control);
    EXPECT_EQ(runs, 3);
}

TEST_F(InputDuringARun, AnEnterGivenWhileARunLastedLeavesItsFailureBoxOpen)
{
    failing = true;
    duringFirstRun = [] { SendKey(VK_RETURN); };
    const BoxWatcher watcher;
    PressKey(VK_SPACE);
    // Had the Enter reached the box, it would have closed before anyone saw it.
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(runs, 1);
    // The Enter reached nothing else either: the button (the default one) ran once.
    DeliverWaiting();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(watcher.Boxes().size(), 1u);
}

// What code does (a click made with BM_CLICK) is no input the user gave, and
// is never dropped.
TEST_F(InputDuringARun, ClicksByCodeAreNeverDropped)
{
    duringFirstRun = [this] { PostMessageA(control, BM_CLICK, 0, 0); };
    PressKey(VK_SPACE);
    DeliverWaiting();
    EXPECT_EQ(runs, 2);
    SendMessageA(control, BM_CLICK, 0, 0);
    EXPECT_EQ(runs, 3);
}

}  // namespace
