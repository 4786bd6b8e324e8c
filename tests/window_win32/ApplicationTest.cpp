// The application object's life: its title, the main form, the message loop
// and how closing the main form ends it.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>

#include "tests/window_win32/Messages.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/win32/WindowOf.h"

namespace {

class PlainForm : public TForm {};

class UnbuildableForm : public TForm {
public:
    UnbuildableForm() { throw std::runtime_error("cannot build"); }
};

TEST(Application, TitleIsTheProgramFilesNameUpToTheFirstFullStop)
{
    EXPECT_EQ(Application->Title(), "window_win32_tests");
}

TEST(Application, FailedFormCreationClearsTheReference)
{
    TForm* const mainBefore = Application->MainForm();
    int placeholder = 0;  // a reference that points somewhere before the call
    auto* reference = reinterpret_cast<UnbuildableForm*>(&placeholder);
    EXPECT_THROW(Application->CreateForm(reference), std::runtime_error);
    EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(Application->MainForm(), mainBefore);
}

// Closing the main form returns to its caller at once; the loop ends only
// when it takes the quit request that the close posted.
TEST(Application, ClosingTheMainFormEndsTheMessageLoop)
{
    PlainForm* form = nullptr;
    Application->CreateForm(form);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(Application->MainForm(), form);

    bool shownByRun = false;
    bool activeByRun = false;
    bool terminatedAtOnce = true;
    bool hiddenByClose = false;
    RunSoon([&] {
        const HWND window = Win32WindowOf(*form);
        shownByRun = IsWindowVisible(window) != FALSE;
        activeByRun = GetActiveWindow() == window;
        form->Close();
        terminatedAtOnce = Application->Terminated();
        hiddenByClose = IsWindowVisible(window) == FALSE;
    });
    Application->Run();

    EXPECT_TRUE(shownByRun);
    EXPECT_TRUE(activeByRun);
    EXPECT_FALSE(terminatedAtOnce);
    EXPECT_TRUE(hiddenByClose);
    EXPECT_TRUE(Application->Terminated());
}

}  // namespace
