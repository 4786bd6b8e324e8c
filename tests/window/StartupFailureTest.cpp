// The start-up failure display for a failure that escapes the program's entry.
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "tests/window/BoxWatcher.h"
#include "ui/StartupFailure.h"
#include "ui/StartupFailureText.h"

namespace {

TEST(StartupFailure, ShowsAnApplicationErrorBoxWithoutOwner)
{
    BoxWatcher watcher;
    const Exception failure("window cannot be created");
    ShowStartupFailure(failure);

    ASSERT_EQ(watcher.Boxes().size(), 1u);
    const BoxWatcher::Box& box = watcher.Boxes()[0];
    EXPECT_EQ(box.caption, QStringLiteral("Application Error"));
    EXPECT_EQ(box.text, QString::fromStdString(StartupFailureText(failure)));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    EXPECT_EQ(box.textFormat, Qt::PlainText);
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    EXPECT_FALSE(box.hasOwner);
}

}  // namespace
