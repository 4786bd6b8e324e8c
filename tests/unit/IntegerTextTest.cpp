/*
 * Runs StrToInt over two tables, one of texts it must read and one of texts it must refuse. The
 * edges of the signed 32-bit range appear in both, in decimal and hexadecimal: "$7FFFFFFF" is
 * read, "$80000000" is refused, and "-$80000000" is read.
 */
#include "db/IntegerText.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(StrToInt, ReadsDecimalAndHexadecimalWithinTheSigned32BitRange)
{
    // The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // in an int.
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"0", 0},
        {"3", 3},
        {"   42", 42},
        {"+7", 7},
        {"-7", -7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"0000000000000000000000012", 12},  // leading zeros never overflow
        {"$FF", 255},
        {"$ff", 255},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-$10", -16},
        {"+0x10", 16},
        {" -0x1", -1},
        {"$7FFFFFFF", 2147483647},
        {"-$80000000", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StrToInt(text), expected) << "'" << text << "'";
}

TEST(StrToInt, RejectsEverythingElseNamingTheTextAsGiven)
{
    // clang-format off
    const std::string_view cases[] = {
        "", " ", "-", "+", "$", "0x", "-$",
        "12 ",         // trailing blanks are not skipped
        "\t5",         // only blanks lead, not tabs
        "- 5", "--1", "+-1", "$-5", "0x 1",
        "1a", "0x1G", "$G", "x10", "1.0", "1e3", "one",
        "2147483648", "-2147483649", "99999999999999999999",
        "$80000000",   // hexadecimal is not a bit pattern: this is 2^31, out of range
        "$FFFFFFFF", "-$80000001",
    };
    // clang-format on
    for (const std::string_view text : cases) {
        try {
            const std::int32_t value = StrToInt(text);
            ADD_FAILURE() << "'" << text << "' read as " << value;
        } catch (const EConvertError& error) {
            // The text is quoted unchanged, blanks included: "12 " gives "'12 ' is not a valid
            // integer value".
            EXPECT_EQ(error.Message(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

}  // namespace
