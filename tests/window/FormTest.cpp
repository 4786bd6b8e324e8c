// Forms and buttons: scrolling, tab order, and what becomes of a failure that
// escapes a button's handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <stdexcept>

#include "platform/Exception.h"
#include "tests/window/BoxWatcher.h"
#include "tests/window/ShowActive.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/qt/WidgetOf.h"

namespace {

TEST(Form, ScrollsWhenSmallerThanItsControlsWhichKeepTheirPlaces)
{
    struct SizeCase {
        int width;
        int height;
        bool horizontal;
        bool vertical;
    };
    // The button's extent is 249 x 113.
    // clang-format off
    const SizeCase cases[] = {
        {360, 201, false, false},
        {249, 113, false, false},
        {200, 201, true, false},
        {360, 90, false, true},
        {120, 60, true, true},
        {360, 201, false, false},
    };
    // clang-format on
    TForm form;
    TButton button(form);
    button.SetBounds(88, 32, 161, 81);
    form.SetBounds(248, 162, 360, 201);
    QWidget& window = QtWidgetOf(form);
    window.show();
    auto* scroller = window.findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);

    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        window.resize(c.width, c.height);
        QApplication::sendPostedEvents();  // the scroll area lays itself out on a posted request
        EXPECT_EQ(scroller->horizontalScrollBar()->isVisible(), c.horizontal);
        EXPECT_EQ(scroller->verticalScrollBar()->isVisible(), c.vertical);
        EXPECT_EQ(QtWidgetOf(button).geometry(), QRect(88, 32, 161, 81));
    }
}

TEST(Form, FocusGoesToTheFirstControlInTabOrder)
{
    TForm form;
    TButton createdFirst(form);
    TButton createdSecond(form);
    createdFirst.SetTabOrder(1);
    createdSecond.SetTabOrder(0);
    ShowActive(form);
    EXPECT_EQ(QApplication::focusWidget(), &QtWidgetOf(createdSecond));
}

// Each kind of failure a handler can throw reaches the failure box, and the
// process and its window go on.
TEST(Form, FailureEscapingAHandlerIsShownAndTheWindowGoesOn)
{
    struct ThrowCase {
        std::function<void()> raise;
        QString boxText;
    };
    const ThrowCase cases[] = {
        {[] { throw Exception("own failure"); }, "own failure."},
        {[] { throw std::runtime_error("standard failure"); }, "standard failure."},
        {[] { throw 42; }, "Unknown failure."},
    };
    TForm form;
    TButton button(form);
    button.SetBounds(0, 0, 100, 30);
    ShowActive(form);

    BoxWatcher watcher;
    for (const ThrowCase& c : cases) {
        button.OnClick = [&c](TObject*) { c.raise(); };
        QTest::keyClick(&QtWidgetOf(button), Qt::Key_Space);
    }
    int clicks = 0;
    button.OnClick = [&clicks](TObject*) { ++clicks; };
    QTest::keyClick(&QtWidgetOf(button), Qt::Key_Space);

    ASSERT_EQ(watcher.Boxes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(watcher.Boxes()[i].text, cases[i].boxText);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(QtWidgetOf(form).isVisible());
}

}  // namespace
