/*
 * Decodes the client's information answers by walking their item bytes and lengths. ReadInfoItems
 * splits a whole answer into items whose values InfoInteger can turn into numbers, while
 * LeadingInfoInteger does both for one expected item. The item values are views, so the answer's
 * buffer must outlive them.
 */
#include "driver/InfoAnswer.h"

#include <ibase.h>

#include "driver/DriverError.h"

namespace interbase {

namespace {

constexpr std::size_t kHeader = 3;  // item, two length bytes

std::uint32_t Byte(const char* bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]));
}

}  // namespace

std::optional<std::int32_t> InfoInteger(std::string_view value)
{
    if (value.empty() || value.size() > 4) {
        return std::nullopt;
    }
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        bits |= Byte(value.data(), i) << (8 * i);
    }
    const unsigned width = static_cast<unsigned>(8 * value.size());
    // Spreads the sign of a short value: the single byte 0xFE reads as 254, its top bit is set,
    // and the result is -2. Four bytes need none of this, and a shift by 32 would be undefined.
    if (width < 32 && (bits >> (width - 1)) != 0) {
        bits |= ~std::uint32_t{0} << width;
    }
    return static_cast<std::int32_t>(bits);
}

std::optional<std::int32_t> LeadingInfoInteger(const char* answer, std::size_t size, char item)
{
    if (size < kHeader || answer[0] != item) {
        return std::nullopt;
    }
    const std::size_t length = Byte(answer, 1) | Byte(answer, 2) << 8;
    if (length > size - kHeader) {
        return std::nullopt;
    }
    return InfoInteger(std::string_view(answer + kHeader, length));
}

InfoItems ReadInfoItems(const char* answer, std::size_t size)
{
    InfoItems read;
    for (std::size_t at = 0; at < size;) {
        const auto item = static_cast<unsigned char>(answer[at]);
        // Both markers stand alone, without length bytes, so they are tested before the room for a
        // header is.
        if (item == isc_info_end) {
            return read;
        }
        if (item == isc_info_truncated) {
            read.truncated = true;
            return read;
        }
        if (size - at < kHeader) {
            break;
        }
        const std::size_t length = Byte(answer, at + 1) | Byte(answer, at + 2) << 8;
        if (length > size - at - kHeader) {
            break;
        }
        read.items.push_back({item, std::string_view(answer + at + kHeader, length)});
        at += kHeader + length;
    }
    throw DriverError("The client's information answer runs past its end");
}

}  // namespace interbase
