/*
 * Builds the byte string by appending, so entries stand in the order of the calls, after the
 * version byte.
 */
#include "driver/ParameterBuffer.h"

#include "driver/DriverError.h"

namespace interbase {

ParameterBuffer::ParameterBuffer(int version)
{
    AddTag(version);
}

void ParameterBuffer::AddTag(int tag)
{
    bytes_ += static_cast<char>(tag);
}

void ParameterBuffer::AddText(int tag, const std::string& text)
{
    if (text.size() > 255) {
        // The value stays out of the text: it may be a password.
        throw DriverError("A connection parameter is longer than 255 bytes");
    }
    AddTag(tag);
    bytes_ += static_cast<char>(text.size());
    bytes_ += text;
}

void ParameterBuffer::AddInteger(int tag, std::int32_t value)
{
    AddTag(tag);
    bytes_ += static_cast<char>(4);
    const auto bits = static_cast<std::uint32_t>(value);
    // Shifting the unsigned bits keeps negative values intact. 258 is written as the bytes 2, 1,
    // 0, 0 after the length byte 4.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes_ += static_cast<char>((bits >> shift) & 0xFF);
    }
}

}  // namespace interbase
