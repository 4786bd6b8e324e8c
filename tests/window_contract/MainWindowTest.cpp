// The program's main window: its designed look and the ways to press its
// button. Every press fails at once, since the driver library cannot be
// loaded, so no run gets as far as a database.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/FrmEmptyTrigger.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/PrivateUserRegistry.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/window_contract/TestApplication.h"
#include "tests/window_contract/WindowProbe.h"

namespace {

// The two definition files, registered as the current user's, with a
// driver library that no system has. The connection finds its definitions
// file when it is created, so they come before the window.
class MissingDriverDefinitions {
public:
    MissingDriverDefinitions()
    {
        const std::string connections = WriteFile(folder_.Path(), "dbxconnections.ini",
                                                  "[Tavlin]\nDriverName=Interbase\nDatabase=nonexistent/POSDATA.FDB\n");
        const std::string drivers = WriteFile(folder_.Path(), "dbxdrivers.ini",
                                              "[Interbase]\nLibraryName=no-such-driver\nVendorLib=no-such-client\n"
                                              "GetDriverFunc=getSQLDriverINTERBASE\n");
        const std::string key = "Software\\Borland\\DBExpress";
        registry_.SetValue(key, "Connection Registry File", PrivateUserRegistry::Type::String, connections);
        registry_.SetValue(key, "Driver Registry File", PrivateUserRegistry::Type::String, drivers);
    }

private:
    TempDirectory folder_;
    PrivateUserRegistry registry_;
};

class MainWindow : public testing::Test {
protected:
    TestApplication application;
    MissingDriverDefinitions definitions;
    TFormEmptyTrigger form;
    const std::string failureText = "Unable to Load no-such-driver.";
};

TEST_F(MainWindow, OpensAsDesigned)
{
    ShowInactive(form);

    EXPECT_EQ(form.Caption(), "FormEmptyTrigger");
    EXPECT_EQ((ProbeBounds{form.Left(), form.Top(), form.Width(), form.Height()}), (ProbeBounds{248, 162, 360, 201}));
    EXPECT_EQ(OuterBoundsOf(form), (ProbeBounds{248, 162, 360, 201}));

    EXPECT_EQ(PlaceOf(form.Button1), (ProbeBounds{88, 32, 161, 81}));
    EXPECT_EQ(form.Button1.Caption(), "Empty Trigger");
    EXPECT_EQ(form.Button1.TabOrder(), 0);
    EXPECT_TRUE(IsEnabled(form.Button1));
    EXPECT_EQ(FontPixelHeight(form.Button1), 11);

    // The background, away from the button, is the button-face colour.
    EXPECT_TRUE(IsButtonFaceAt(form, 10, 10));
    EXPECT_TRUE(IsButtonFaceAt(form, 300, 160));

    // Smaller than the button's extent, the client area scrolls and the
    // button keeps its place.
    SetClientRoom(form, 150, 80);
    EXPECT_TRUE(ScrollBarsOf(form).horizontal);
    EXPECT_TRUE(ScrollBarsOf(form).vertical);
    EXPECT_EQ(PlaceOf(form.Button1), (ProbeBounds{88, 32, 161, 81}));
}

TEST_F(MainWindow, FocusGoesToTheButtonOnActivation)
{
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    EXPECT_TRUE(HasFocus(form.Button1));
}

// Each press runs Button1Click once: one failure box, captioned with the
// program's title, while which the window takes no input; afterwards the
// window is active again with the focus on the button and takes the next
// press.
TEST_F(MainWindow, ClickSpaceAndEnterEachRunOnce)
{
    struct Press {
        const char* name;
        std::function<void()> press;
    };
    // clang-format off
    const Press presses[] = {
        {"left click", [this] { Click(form.Button1); }},
        {"Space", [] { PressKey(Key::Space); }},
        {"Return", [] { PressKey(Key::Return); }},
        {"keypad Enter", [] { PressKey(Key::KeypadEnter); }},
        {"Space again", [] { PressKey(Key::Space); }},
    };
    // clang-format on
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    std::atomic<bool> takesInputWhileOpen = true;
    const BoxProbe boxes([&] { takesInputWhileOpen = TakesInput(form); });
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        const std::size_t before = boxes.Boxes().size();
        takesInputWhileOpen = true;
        p.press();
        const std::vector<SeenBox> seen = boxes.Boxes();
        ASSERT_EQ(seen.size(), before + 1);
        EXPECT_EQ(seen.back().text, failureText);
        EXPECT_EQ(seen.back().caption, "window_contract_tests");
        EXPECT_FALSE(takesInputWhileOpen);
        EXPECT_TRUE(IsShown(form));
        EXPECT_TRUE(DeliverUntil([this] { return IsActive(form); }));
        EXPECT_TRUE(HasFocus(form.Button1));
    }
}

TEST_F(MainWindow, EscapeAndF1DoNothing)
{
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    const BoxProbe boxes;
    PressKey(Key::Escape);
    PressKey(Key::F1);
    DeliverWaiting();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(IsShown(form));
    EXPECT_TRUE(HasFocus(form.Button1));
}

}  // namespace
