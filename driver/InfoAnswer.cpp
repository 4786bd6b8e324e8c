/*
 * Decodes the integer leading an information answer byte by byte, so the host's byte order and
 * alignment do not matter.
 */
#include "driver/InfoAnswer.h"

namespace interbase {

std::optional<std::int32_t> LeadingInfoInteger(const char* answer, std::size_t size, char item)
{
    constexpr std::size_t kHeader = 3;  // item, two length bytes
    if (size < kHeader || answer[0] != item) {
        return std::nullopt;
    }
    const auto byte = [answer](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(answer[at]));
    };
    const std::size_t length = byte(1) | byte(2) << 8;
    // The header check above keeps this subtraction from wrapping.
    if (length < 1 || length > 4 || length > size - kHeader) {
        return std::nullopt;
    }
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < length; ++i) {
        bits |= byte(kHeader + i) << (8 * i);
    }
    const unsigned width = static_cast<unsigned>(8 * length);
    // Extends the sign of shorter values: one byte 0xFE becomes 0xFFFFFFFE, or -2. Four bytes need
    // none, and shifting by 32 would be undefined.
    if (width < 32 && (bits >> (width - 1)) != 0) {
        bits |= ~std::uint32_t{0} << width;
    }
    return static_cast<std::int32_t>(bits);
}

}  // namespace interbase
