// The failure box: what it shows for a failure's text, and what it leaves
// behind when it closes. Failures reach it as the application hands them on,
// captioned with the application's title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <stdexcept>
#include <string>

#include "platform/Exception.h"
#include "tests/window/BoxLayout.h"
#include "tests/window/BoxWatcher.h"
#include "tests/window/ShowActive.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/qt/WidgetOf.h"

namespace {

struct TextCase {
    const char* failureText;
    const char* boxText;  // UTF-8, as Qt takes this system's texts
};

TEST(FailureBox, ShowsTheTextWithThePeriodRule)
{
    const TextCase cases[] = {
        {"Unable to Load libdbexpint.so", "Unable to Load libdbexpint.so."},  // a letter
        {"Error 42", "Error 42."},                                            // a digit
        {"Missing Database property.", "Missing Database property."},         // already a period
        {"first line\r\nsecond line\r\n", "first line\r\nsecond line\r\n"},   // a line break
        {"Field 'X' not found in 'Y'", "Field 'X' not found in 'Y'"},         // a single quote
        {"Registry File '/x/dbxconnections.ini'", "Registry File '/x/dbxconnections.ini'"},
        {"say \"hello\"", "say \"hello\""},  // a double quote
        {"done!", "done!"},
        {"a-", "a-"},   // "-" is the last byte below "."
        {"a/", "a/."},  // "/" the first above it
        {"ratio:", "ratio:."},
        {"[x]", "[x]."},
        {"tab\t", "tab\t"},
        {"blank ", "blank "},
        {"\xE8\xA7\xA6\xE5\x8F\x91\xE5\x99\xA8", "\xE8\xA7\xA6\xE5\x8F\x91\xE5\x99\xA8."},  // a multi-byte character
        {"Stra\xC3\x9F"
         "e caf\xC3\xA9",
         "Stra\xC3\x9F"
         "e caf\xC3\xA9."},  // a non-ASCII letter in UTF-8
        // Not UTF-8: the letters of Windows-1252, not replacement characters.
        {"Stra\xDF"
         "e caf\xE9",
         "Stra\xC3\x9F"
         "e caf\xC3\xA9."},
        {"Preis 5 \x80, \x93zitiert\x94", "Preis 5 \xE2\x82\xAC, \xE2\x80\x9Czitiert\xE2\x80\x9D."},
        {"<b>not bold</b>", "<b>not bold</b>."},  // markup is shown as it stands
        {"", ""},
    };
    BoxWatcher watcher;
    for (const TextCase& c : cases)
        Application->HandleException(Exception(c.failureText));

    ASSERT_EQ(watcher.Boxes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const BoxWatcher::Box& box = watcher.Boxes()[i];
        SCOPED_TRACE(cases[i].failureText);
        EXPECT_EQ(box.text, QString::fromUtf8(cases[i].boxText));
        EXPECT_EQ(box.caption, QStringLiteral("window_tests"));
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        EXPECT_EQ(box.textFormat, Qt::PlainText);
        EXPECT_EQ(box.modality, Qt::ApplicationModal);
        EXPECT_FALSE(box.hasOwner);
    }
}

TEST(FailureBox, ShowsAnyStandardFailureByItsText)
{
    BoxWatcher watcher;
    Application->HandleException(std::runtime_error("out of range"));
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].text, QStringLiteral("out of range."));
}

TEST(FailureBox, BlocksTheWindowsAndGivesTheFocusBackAfterwards)
{
    TForm form;
    TButton first(form);
    TButton second(form);
    first.SetBounds(0, 0, 50, 20);
    second.SetBounds(0, 30, 50, 20);
    int presses = 0;
    second.OnClick = [&presses](TObject*) { ++presses; };
    ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    QWidget& window = QtWidgetOf(form);
    QPushButton& secondButton = QtWidgetOf(second);
    secondButton.setFocus();
    secondButton.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &secondButton);

    // Space as the window system delivers it to the window, which hands it
    // to the focused button.
    const auto pressSpaceInForm = [&] { QTest::keyClick(window.windowHandle(), Qt::Key_Space); };
    BoxWatcher watcher;
    bool captureCancelled = false;
    watcher.whileOpen = [&](QMessageBox&) {
        captureCancelled = QWidget::mouseGrabber() == nullptr;
        pressSpaceInForm();
    };
    Application->HandleException(Exception("failed"));

    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_TRUE(captureCancelled);
    EXPECT_EQ(presses, 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), &secondButton);
    pressSpaceInForm();
    EXPECT_EQ(presses, 1);
}

BoxLayout ShowFailure(const std::string& text)
{
    BoxLayout seen;
    BoxWatcher watcher;
    watcher.whileOpen = [&seen](QMessageBox& box) { seen = LayoutOf(box); };
    Application->HandleException(Exception(text));
    EXPECT_EQ(watcher.Boxes().size(), 1u);
    return seen;
}

std::string ManyLines(int count)
{
    std::string text;
    for (int line = 1; line <= count; ++line)
        text += "Line " + std::to_string(line) + " of a failure text that runs on and on\n";
    return text;
}

// A text that fits the screen is shown in the standard box as it stands: the
// same size as Qt's own box for that text, no view that scrolls.
TEST(FailureBox, AShortTextShowsInTheStandardBox)
{
    const std::string text = "Unable to Load libno-such-driver.so";
    QMessageBox standard(QMessageBox::Critical, QStringLiteral("window_tests"), QString::fromStdString(text + "."),
                         QMessageBox::Ok);
    standard.setTextFormat(Qt::PlainText);
    standard.show();
    const QSize standardSize = standard.size();
    standard.hide();

    const BoxLayout seen = ShowFailure(text);
    EXPECT_EQ(seen.size, standardSize);
    EXPECT_FALSE(seen.viewText.has_value());
    EXPECT_TRUE(seen.available.contains(seen.frame)) << testing::PrintToString(seen.frame);
    EXPECT_TRUE(seen.okInSight);
}

// A text too long for the screen (the offscreen platform's is 800 x 800):
// the box stays inside the screen's available area with OK in sight, and the
// text scrolls in it, words broken where they do not fit a line.
TEST(FailureBox, ALongTextStaysOnTheScreenWithOkInSight)
{
    struct LongCase {
        const char* name;
        std::string text;
        std::string shown;
        bool scrolls;
    };
    const std::string word(1000, 'W');
    const LongCase cases[] = {
        {"127 lines", ManyLines(127), ManyLines(127), true},
        {"a word of 1,000 characters", "Unable to Load " + word, "Unable to Load " + word + ".", false},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BoxLayout seen = ShowFailure(c.text);
        EXPECT_TRUE(seen.available.contains(seen.frame))
            << "frame " << testing::PrintToString(seen.frame) << " on " << testing::PrintToString(seen.available);
        EXPECT_TRUE(seen.okInSight);
        EXPECT_EQ(seen.viewText.value_or(QString()), QString::fromStdString(c.shown));
        EXPECT_TRUE(seen.linesFitTheView);
        EXPECT_EQ(seen.textScrolls, c.scrolls);
        EXPECT_TRUE(seen.endReachable);
    }
}

}  // namespace
