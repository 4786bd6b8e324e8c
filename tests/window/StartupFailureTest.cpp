// The start-up failure display for a failure that escapes the program's entry.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cstdint>
#include <stdexcept>
#include <string>

#include <link.h>

#include "platform/Exception.h"
#include "tests/window/BoxWatcher.h"
#include "ui/StartupFailure.h"

namespace {

// The program's load address as the loader reports it for the program,
// which is always the first module it lists.
std::uintptr_t ProgramLoadAddress()
{
    std::uintptr_t address = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* result) {
            *static_cast<std::uintptr_t*>(result) = info->dlpi_addr;
            return 1;
        },
        &address);
    return address;
}

template <class Failure>
Failure Raised(const char* text)
{
    try {
        throw Failure(text);
    } catch (const Failure& failure) {
        return failure;
    }
}

TEST(StartupFailure, NamesClassModuleAndOffsetThenTheText)
{
    struct TextCase {
        const char* failureText;
        const char* secondLine;
    };
    const TextCase cases[] = {
        {"Cannot create the window", "Cannot create the window."},
        {"Already ends in a period.", "Already ends in a period."},
        // Here only a final period holds the period back.
        {"Field 'X' not found in 'Y'", "Field 'X' not found in 'Y'."},
        {"line break\r\n", "line break\r\n."},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.failureText);
        const EDatabaseError failure = Raised<EDatabaseError>(c.failureText);
        const std::string text = StartupFailureText(failure);

        const std::string expectedEnd = std::string("\r\n") + c.secondLine + "\r\n";
        ASSERT_GE(text.size(), expectedEnd.size());
        EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);

        const std::string firstLine = text.substr(0, text.find("\r\n"));
        const QRegularExpression format(
            QStringLiteral("^Exception EDatabaseError in module window_tests at ([0-9A-F]{8})\\.$"));
        const QRegularExpressionMatch match = format.match(QString::fromStdString(firstLine));
        ASSERT_TRUE(match.hasMatch()) << firstLine;
        const std::uintptr_t offset = match.captured(1).toULongLong(nullptr, 16);
        EXPECT_EQ(ProgramLoadAddress() + offset, reinterpret_cast<std::uintptr_t>(failure.RaiseAddress()));
    }
}

TEST(StartupFailure, NamesAStandardFailureByItsType)
{
    EXPECT_EQ(StartupFailureText(std::runtime_error("no memory")),
              "Exception std::runtime_error in module window_tests at 00000000.\r\nno memory.\r\n");
}

TEST(StartupFailure, TextIsCutAt1024Characters)
{
    const std::string text = StartupFailureText(Exception(std::string(2000, 'x')));
    EXPECT_EQ(text.size(), 1024u);
    EXPECT_EQ(text.back(), 'x');
}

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
