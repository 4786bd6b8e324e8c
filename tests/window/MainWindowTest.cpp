// The program's main window: its designed look, the ways to press its
// button, and runs against a real database that stop and start over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/FrmEmptyTrigger.h"
#include "removal/RemovalList.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/DropRefusal.h"
#include "tests/fixtures/IniFiles.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/support/StatementLog.h"
#include "tests/window/BoxWatcher.h"
#include "tests/window/QtPrinting.h"
#include "tests/window/ShowActive.h"
#include "ui/qt/WidgetOf.h"

namespace {

// Keys go where a user's keys go: through the window system to the window
// that has the focus, which hands them to its focused widget.
void PressKey(Qt::Key key)
{
    QTest::keyClick(static_cast<QWidget*>(nullptr), key);
}

// A left click in the middle of `widget`. Qt's test clicks carry input times
// of a clock of their own, which would not agree with the keys' times; these
// carry none.
void Click(QWidget& widget)
{
    const QPointF middle = QRectF(widget.rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, middle, widget.mapToGlobal(middle), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
}

// Every press fails at once: the driver library cannot be loaded, so no run
// gets as far as a database. The files exist before the window is created,
// since its connection finds its definitions file when it is created.
class MainWindow : public testing::Test {
protected:
    IniFiles files{ConnectionSection("/nonexistent/POSDATA.FDB").Text(), DriverSection("libno-such-driver.so")};
    TFormEmptyTrigger form;
    QWidget& window = QtWidgetOf(form);
    QPushButton& button = QtWidgetOf(form.Button1);
    const QString failureText = QStringLiteral("Unable to Load libno-such-driver.so.");
};

TEST_F(MainWindow, OpensAsDesigned)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(form.Caption(), "FormEmptyTrigger");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("FormEmptyTrigger"));
    EXPECT_EQ(QRect(form.Left(), form.Top(), form.Width(), form.Height()), QRect(248, 162, 360, 201));
    const Qt::WindowFlags frame =
        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    EXPECT_EQ(window.windowFlags() & frame, frame);

    const QFontInfo font(window.font());
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(button.font(), window.font());

    EXPECT_EQ(button.geometry(), QRect(88, 32, 161, 81));
    EXPECT_EQ(form.Button1.Caption(), "Empty Trigger");
    EXPECT_EQ(form.Button1.TabOrder(), 0);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(button.focusPolicy(), Qt::StrongFocus);

    // The background, away from the button, is the button-face colour.
    const QImage picture = window.grab().toImage();
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    EXPECT_EQ(picture.pixelColor(10, 10), buttonFace);
    EXPECT_EQ(picture.pixelColor(300, 180), buttonFace);
}

TEST_F(MainWindow, FocusGoesToTheButtonOnActivation)
{
    ShowActive(form);
    EXPECT_EQ(QApplication::focusWidget(), &button);
}

// Each press runs Button1Click once: one failure box, after which the window
// is active again with the focus on the button and takes the next press.
TEST_F(MainWindow, ClickSpaceAndEnterEachRunOnce)
{
    struct Press {
        const char* name;
        std::function<void()> press;
    };
    // clang-format off
    const Press presses[] = {
        {"left click", [this] { Click(button); }},
        {"Space", [] { PressKey(Qt::Key_Space); }},
        {"Return", [] { PressKey(Qt::Key_Return); }},
        {"keypad Enter", [] { PressKey(Qt::Key_Enter); }},
        {"Space again", [] { PressKey(Qt::Key_Space); }},
    };
    // clang-format on
    ShowActive(form);
    BoxWatcher watcher;
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        const std::size_t before = watcher.Boxes().size();
        p.press();
        ASSERT_EQ(watcher.Boxes().size(), before + 1);
        EXPECT_EQ(watcher.Boxes().back().text, failureText);
        EXPECT_EQ(watcher.Boxes().back().caption, QStringLiteral("window_tests"));
        EXPECT_TRUE(window.isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(QApplication::focusWidget(), &button);
    }
}

TEST_F(MainWindow, EscapeAndF1DoNothing)
{
    ShowActive(form);
    BoxWatcher watcher;
    PressKey(Qt::Key_Escape);
    PressKey(Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_TRUE(watcher.Boxes().empty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &button);
}

TEST_F(MainWindow, ShrinkingBringsScrollBarsAndTheButtonStays)
{
    ShowActive(form);
    auto* scroller = window.findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    window.resize(150, 80);
    QApplication::sendPostedEvents();
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
    EXPECT_EQ(button.geometry(), QRect(88, 32, 161, 81));
}

// The probe and the drop step are the window's own operations, on its query.
TEST(MainWindowRun, ProbeAndDropStepAreTheWindowsOwn)
{
    TestDatabase database;
    IniFiles files(ConnectionSection(database.Path()).Text(), DriverSection(DRIVER_LIBRARY_PATH));
    TFormEmptyTrigger form;
    const RemovalEntry& entry = kRemovalList[0];

    EXPECT_FALSE(form.IsTriggerAbsent(entry.table, entry.trigger));
    form.DropTrigger(entry.trigger);
    EXPECT_TRUE(form.IsTriggerAbsent(entry.table, entry.trigger));
    EXPECT_EQ(database.Triggers().count(std::string(entry.trigger)), 0u);
}

// Statement texts end in CR LF, as every line of the query's text does.
std::vector<std::string> DropStatements(const std::vector<std::string>& statements)
{
    std::vector<std::string> drops;
    std::copy_if(statements.begin(), statements.end(), std::back_inserter(drops),
                 [](const std::string& text) { return text.rfind("DROP TRIGGER ", 0) == 0; });
    return drops;
}

// A run stopped by a refused drop shows one box and leaves the window; the
// next press probes again from entry 1; once the cause is gone, a press runs
// to the end and closes the window.
TEST(MainWindowRun, StoppedRunStartsOverAtEntryOne)
{
    constexpr std::size_t kRefused = 5;  // entry 5 of the list
    const std::string refusedTrigger(kRemovalList[kRefused - 1].trigger);

    TestDatabase database;
    DropRefusal refusal(database);
    refusal.Refuse(refusedTrigger);
    TempDirectory logFolder;
    ScopedStatementLog log(logFolder.Path() / "statements.log");
    IniFiles files(ConnectionSection(database.Path()).Text(),
                   DriverSection(DRIVER_LIBRARY_PATH, RECORDING_CLIENT_PATH));
    TFormEmptyTrigger form;
    ShowActive(form);
    BoxWatcher watcher;

    PressKey(Qt::Key_Space);
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_TRUE(watcher.Boxes()[0].text.contains(QString::fromStdString(refusedTrigger)));
    EXPECT_TRUE(watcher.Boxes()[0].text.endsWith(QStringLiteral("drop refused by the test.")));
    EXPECT_TRUE(QtWidgetOf(form).isVisible());
    const std::vector<std::string> firstRun = PreparedStatements(log.Records());
    ASSERT_FALSE(firstRun.empty());
    EXPECT_NE(firstRun.front().find(kRemovalList[0].trigger), std::string::npos);
    EXPECT_EQ(DropStatements(firstRun).size(), kRefused);  // entries 1 to 4 dropped, entry 5 refused

    PressKey(Qt::Key_Return);
    ASSERT_EQ(watcher.Boxes().size(), 2u);
    EXPECT_EQ(watcher.Boxes()[1].text, watcher.Boxes()[0].text);
    const std::vector<std::string> bothRuns = PreparedStatements(log.Records());
    const std::vector<std::string> secondRun(bothRuns.begin() + static_cast<std::ptrdiff_t>(firstRun.size()),
                                             bothRuns.end());
    ASSERT_FALSE(secondRun.empty());
    EXPECT_EQ(secondRun.front(), firstRun.front());
    EXPECT_EQ(DropStatements(secondRun), std::vector<std::string>{"DROP TRIGGER " + refusedTrigger + "\r\n"});

    refusal.AllowAll();
    PressKey(Qt::Key_Space);
    EXPECT_EQ(watcher.Boxes().size(), 2u);
    EXPECT_FALSE(QtWidgetOf(form).isVisible());
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
}

}  // namespace
