// The program's main window on Qt: its window and button as Qt has them,
// and runs against a real database that stop and start over.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QTest>

#include <algorithm>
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
#include "tests/window_contract/WindowProbe.h"
#include "ui/qt/WidgetOf.h"

namespace {

// The window's frame and font as Qt has them; its place, colours, the
// button's place and the presses are the contract's (tests/window_contract).
// The definition files exist before the window is created, since its
// connection finds its definitions file when it is created.
TEST(MainWindow, OpensAsDesignedWithQtsWidgets)
{
    IniFiles files(ConnectionSection("/nonexistent/POSDATA.FDB").Text(), DriverSection("libno-such-driver.so"));
    TFormEmptyTrigger form;
    QWidget& window = QtWidgetOf(form);
    QPushButton& button = QtWidgetOf(form.Button1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.windowTitle(), QStringLiteral("FormEmptyTrigger"));
    const Qt::WindowFlags frame =
        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    EXPECT_EQ(window.windowFlags() & frame, frame);

    const QFontInfo font(window.font());
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(button.font(), window.font());
    EXPECT_EQ(button.focusPolicy(), Qt::StrongFocus);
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
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    BoxWatcher watcher;

    PressKey(Key::Space);
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_TRUE(watcher.Boxes()[0].text.contains(QString::fromStdString(refusedTrigger)));
    EXPECT_TRUE(watcher.Boxes()[0].text.endsWith(QStringLiteral("drop refused by the test.")));
    EXPECT_TRUE(QtWidgetOf(form).isVisible());
    const std::vector<std::string> firstRun = PreparedStatements(log.Records());
    ASSERT_FALSE(firstRun.empty());
    EXPECT_NE(firstRun.front().find(kRemovalList[0].trigger), std::string::npos);
    EXPECT_EQ(DropStatements(firstRun).size(), kRefused);  // entries 1 to 4 dropped, entry 5 refused

    PressKey(Key::Return);
    ASSERT_EQ(watcher.Boxes().size(), 2u);
    EXPECT_EQ(watcher.Boxes()[1].text, watcher.Boxes()[0].text);
    const std::vector<std::string> bothRuns = PreparedStatements(log.Records());
    const std::vector<std::string> secondRun(bothRuns.begin() + static_cast<std::ptrdiff_t>(firstRun.size()),
                                             bothRuns.end());
    ASSERT_FALSE(secondRun.empty());
    EXPECT_EQ(secondRun.front(), firstRun.front());
    EXPECT_EQ(DropStatements(secondRun), std::vector<std::string>{"DROP TRIGGER " + refusedTrigger + "\r\n"});

    refusal.AllowAll();
    PressKey(Key::Space);
    EXPECT_EQ(watcher.Boxes().size(), 2u);
    EXPECT_FALSE(QtWidgetOf(form).isVisible());
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
}

}  // namespace
