// The text of the start-up failure display for a failure that escapes the
// program's entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <stdexcept>
#include <string>

#include "platform/Compiler.h"
#include "platform/Exception.h"
#include "tests/ui/ProgramModule.h"
#include "ui/StartupFailureText.h"

namespace {

// Throws a Failure and returns a copy of what was caught, so that the test holds one that has been
// through a throw and can ask it for RaiseAddress().
template <class Failure>
Failure Raised(const char* text)
{
    try {
        throw Failure(text);
    } catch (const Failure& failure) {
        return failure;
    }
}

TEST(StartupFailureText, NamesClassModuleAndOffsetThenTheText)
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
        // The subtraction in the next check is unsigned: a text shorter than the expected end
        // would wrap it round, and substr would throw.
        ASSERT_GE(text.size(), expectedEnd.size());
        EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);

        const std::string firstLine = text.substr(0, text.find("\r\n"));
        const std::regex format("^Exception EDatabaseError in module " PROGRAM_FILE_NAME " at ([0-9A-F]{8})\\.$");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(firstLine, match, format)) << firstLine;
        // The eight digits count from the program's load address. If the program is loaded at
        // 0x400000 and the failure raised at 0x401234, they read 00001234; adding the load address
        // back makes the check hold wherever the loader puts the program.
        const std::uintptr_t offset = std::stoull(match[1].str(), nullptr, 16);
        EXPECT_EQ(ProgramLoadAddress() + offset, reinterpret_cast<std::uintptr_t>(failure.RaiseAddress()));
    }
}

// A standard failure thrown by a function of the program's own.
[[noreturn]] PLATFORM_NOINLINE void ThrowLengthError()
{
    throw std::length_error("too long");
}

// A standard failure is named by its type and placed where it was thrown;
// one never thrown has no place, and the text says so rather than naming one.
TEST(StartupFailureText, NamesAStandardFailureByItsTypeAndPlacesItWhereItWasThrown)
{
    EXPECT_EQ(StartupFailureText(std::runtime_error("no memory")),
              "Exception std::runtime_error at an unknown address.\r\nno memory.\r\n");

    try {
        ThrowLengthError();
    } catch (const std::length_error& failure) {
        const std::string text = StartupFailureText(failure);
        std::smatch match;
        const std::regex format("^Exception std::length_error in module " PROGRAM_FILE_NAME
                                " at ([0-9A-F]{8})\\.\r\ntoo long\\.\r\n$");
        ASSERT_TRUE(std::regex_match(text, match, format)) << text;
        // The place lies within the throwing function, a few instructions in.
        const std::uintptr_t place = ProgramLoadAddress() + std::stoull(match[1].str(), nullptr, 16);
        const auto function = reinterpret_cast<std::uintptr_t>(&ThrowLengthError);
        EXPECT_GT(place, function);
        EXPECT_LT(place, function + 256);
    }
}

TEST(StartupFailureText, TextIsCutAt1024Characters)
{
    // The message alone is longer than the limit, so the cut falls inside it. The last character
    // is still an x: no period or line break follows the cut.
    const std::string text = StartupFailureText(Exception(std::string(2000, 'x')));
    EXPECT_EQ(text.size(), 1024u);
    EXPECT_EQ(text.back(), 'x');
}

}  // namespace
