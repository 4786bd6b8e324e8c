#include "db/IntegerText.h"

#include "platform/Exception.h"
#include "platform/FailureTexts.h"

#include <string>

namespace {

int DigitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

}  // namespace

// Hexadecimal digits give a magnitude like decimal ones do, and the signed
// result must fit: "$7FFFFFFF" is the largest hexadecimal value and
// "$FFFFFFFF" is out of range rather than the bit pattern of -1, so that a
// setting never turns negative because it was written in hexadecimal.
std::int32_t StrToInt(std::string_view text)
{
    const auto invalid = [text] { return EConvertError(FormatText(FailureTexts::kInvalidInteger, text)); };

    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        i += 1;
    } else if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        throw invalid();

    // The largest magnitude the sign allows, 2^31 for "-2147483648"; checked
    // after every digit so that no number of digits overflows the sum.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0)
            throw invalid();
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (magnitude > limit)
            throw invalid();
    }
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}
