// The integer reader against the rule it implements: optional blanks, an
// optional sign, then decimal digits, or hexadecimal ones after "$" or "0x",
// and a value within the signed 32-bit range; the same number whatever the
// digits' case or leading zeros. Everything else must fail with
// "'<text>' is not a valid integer value", and nothing may fail otherwise.
#include <cstdint>
#include <optional>
#include <string>

#include "db/IntegerText.h"
#include "platform/Exception.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

// The rule, written out the plain way: the magnitude is summed in 64 bits
// and stops counting once it is beyond any 32-bit value.
std::optional<std::int32_t> Expected(std::string_view text)
{
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return std::nullopt;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-')
        negative = text[at++] == '-';
    unsigned base = 10;
    if (text.substr(at, 1) == "$") {
        base = 16;
        at += 1;
    } else if (text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X") {
        base = 16;
        at += 2;
    }
    if (at == text.size())
        return std::nullopt;
    const std::string_view digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    std::int64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        const std::size_t digit = digits.find(text[at]);
        if (digit == std::string_view::npos)
            return std::nullopt;
        const std::int64_t value = digit < 16 ? static_cast<std::int64_t>(digit) : static_cast<std::int64_t>(digit) - 6;
        magnitude = std::min<std::int64_t>(magnitude * base + value, std::int64_t{1} << 40);
    }
    const std::int64_t number = negative ? -magnitude : magnitude;
    if (number < INT32_MIN || number > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = AsText(data, size);
    const std::optional<std::int32_t> expected = Expected(text);
    try {
        const std::int32_t value = StrToInt(text);
        FUZZ_EXPECT(expected.has_value() && *expected == value);
    } catch (const EConvertError& failure) {
        FUZZ_EXPECT(!expected.has_value());
        FUZZ_EXPECT(failure.Message() == "'" + std::string(text) + "' is not a valid integer value");
    }
    return 0;
}
