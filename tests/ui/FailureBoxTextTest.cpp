// The failure box's period rule, byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "ui/FailureBoxText.h"

namespace {

// Every byte value as the last one of a text: only one that comes after "."
// as an unsigned byte earns a period; the high bytes (the last byte of a
// multi-byte character) among them, which a signed comparison would miss.
TEST(FailureBoxText, APeriodFollowsALastByteAboveThePeriod)
{
    for (int byte = 0; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(testing::Message() << "last byte " << byte);
        const std::string text = std::string("text") + static_cast<char>(byte);
        const std::string expected = byte > '.' ? text + "." : text;
        EXPECT_EQ(FailureBoxText(text), expected);
    }
}

TEST(FailureBoxText, OnlyTheLastByteCounts)
{
    EXPECT_EQ(FailureBoxText(""), "");
    EXPECT_EQ(FailureBoxText("a"), "a.");
    EXPECT_EQ(FailureBoxText("."), ".");
    EXPECT_EQ(FailureBoxText("Missing Database property.\r\n"), "Missing Database property.\r\n");
    EXPECT_EQ(FailureBoxText("Error 42. Details"), "Error 42. Details.");
    // A text with a NUL byte in it is taken whole.
    EXPECT_EQ(FailureBoxText(std::string("a\0b", 3)), std::string("a\0b.", 4));
}

}  // namespace
