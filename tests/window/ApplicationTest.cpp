// The application object's life: the main form, the message loop and how
// closing the main form ends it.
#include <gtest/gtest.h>

#include <QTimer>

#include <stdexcept>

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/qt/WidgetOf.h"

namespace {

class PlainForm : public TForm {};

class UnbuildableForm : public TForm {
public:
    UnbuildableForm() { throw std::runtime_error("cannot build"); }
};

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
    bool terminatedAtOnce = true;
    QTimer::singleShot(0, [&] {
        shownByRun = QtWidgetOf(*form).isVisible();
        form->Close();
        terminatedAtOnce = Application->Terminated();
    });
    Application->Run();

    EXPECT_TRUE(shownByRun);
    EXPECT_FALSE(terminatedAtOnce);
    EXPECT_TRUE(Application->Terminated());
}

}  // namespace
