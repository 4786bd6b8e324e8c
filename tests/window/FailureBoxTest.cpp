// The failure box on Qt: a QMessageBox that shows the program's texts in
// the system's encoding as plain text, and keeps within its screen. Failures
// reach it as the application hands them on.
#include <gtest/gtest.h>

#include <string>

#include "platform/Exception.h"
#include "tests/window/BoxLayout.h"
#include "tests/window/BoxWatcher.h"
#include "ui/Application.h"

namespace {

struct TextCase {
    const char* failureText;
    const char* boxText;  // UTF-8, as Qt takes this system's texts
};

// Texts beyond ASCII, and how the box shows every text: as plain text, modal
// to the whole program, owned by no window. The period rule for ASCII texts
// is the contract's (tests/window_contract).
TEST(FailureBox, ShowsTheSystemsTextAsPlainText)
{
    const TextCase cases[] = {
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
    };
    BoxWatcher watcher;
    for (const TextCase& c : cases)
        Application->HandleException(Exception(c.failureText));

    ASSERT_EQ(watcher.Boxes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const BoxWatcher::Box& box = watcher.Boxes()[i];
        SCOPED_TRACE(cases[i].failureText);
        EXPECT_EQ(box.text, QString::fromUtf8(cases[i].boxText));
        EXPECT_EQ(box.textFormat, Qt::PlainText);
        EXPECT_EQ(box.modality, Qt::ApplicationModal);
        EXPECT_FALSE(box.hasOwner);
    }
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
