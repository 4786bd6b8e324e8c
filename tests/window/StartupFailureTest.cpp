// The start-up failure display on Qt, for a failure that escapes the
// program's entry: plain text that keeps within its screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/Exception.h"
#include "tests/window/BoxLayout.h"
#include "tests/window/BoxWatcher.h"
#include "ui/StartupFailure.h"
#include "ui/StartupFailureText.h"

namespace {

// Like the failure box, it keeps within the screen (800 x 800 here) when its
// text is too long for it: here a word of 1,000 characters.
TEST(StartupFailure, ALongTextStaysOnTheScreenWithOkInSight)
{
    const Exception failure("Unable to Load " + std::string(1000, 'W'));
    BoxWatcher watcher;
    BoxLayout seen;
    watcher.whileOpen = [&seen](QMessageBox& box) { seen = LayoutOf(box); };
    ShowStartupFailure(failure);

    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].text, QString::fromStdString(StartupFailureText(failure)));
    EXPECT_EQ(watcher.Boxes()[0].textFormat, Qt::PlainText);
    EXPECT_TRUE(seen.available.contains(seen.frame));
    EXPECT_TRUE(seen.okInSight);
    EXPECT_TRUE(seen.linesFitTheView);
}

}  // namespace
