// The application object's life: its title, its forms and the message loop
// that closing the main form ends.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/window_contract/TestApplication.h"
#include "tests/window_contract/WindowProbe.h"
#include "ui/Form.h"

namespace {

class PlainForm : public TForm {};

class UnbuildableForm : public TForm {
public:
    UnbuildableForm() { throw std::runtime_error("cannot build"); }
};

TEST(Application, TitleIsTheProgramFilesNameUpToTheFirstFullStop)
{
    TestApplication application;
    EXPECT_EQ(application->Title(), "window_contract_tests");
}

TEST(Application, FailedFormCreationClearsTheReference)
{
    TestApplication application;
    PlainForm* mainForm = nullptr;
    application->CreateForm(mainForm);
    int placeholder = 0;  // a reference that points somewhere before the call
    auto* reference = reinterpret_cast<UnbuildableForm*>(&placeholder);
    EXPECT_THROW(application->CreateForm(reference), std::runtime_error);
    EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(application->MainForm(), mainForm);
}

// Run shows the main form and gives it the keyboard. Closing it returns to
// its caller at once and hides it; the loop ends only when it takes the quit
// request that the close posted.
TEST(Application, ClosingTheMainFormEndsTheMessageLoop)
{
    TestApplication application;
    PlainForm* form = nullptr;
    application->CreateForm(form);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(application->MainForm(), form);

    bool shownByRun = false;
    bool activeByRun = false;
    bool terminatedAtOnce = true;
    bool hiddenByClose = false;
    RunSoon([&] {
        shownByRun = IsShown(*form);
        activeByRun = DeliverUntil([form] { return IsActive(*form); });
        form->Close();
        terminatedAtOnce = application->Terminated();
        hiddenByClose = !IsShown(*form);
    });
    application->Run();

    EXPECT_TRUE(shownByRun);
    EXPECT_TRUE(activeByRun);
    EXPECT_FALSE(terminatedAtOnce);
    EXPECT_TRUE(hiddenByClose);
    EXPECT_TRUE(application->Terminated());
}

}  // namespace
