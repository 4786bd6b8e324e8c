#pragma once

// The items of a parameter buffer as the driver hands it to the client
// (the attachment's): after the version byte, each item is a tag, a length
// byte and that many bytes of value. Read without trusting the lengths, so
// that a buffer cut short is told, not read past.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct ParameterItem {
    unsigned char tag;
    std::string_view value;  // into the buffer read
};

struct ParameterItems {
    std::vector<ParameterItem> items;
    // False when the last item runs past the buffer's end; its value then
    // holds the bytes there are, if its tag and length byte were there.
    bool complete = true;
};

inline ParameterItems ReadParameterItems(std::string_view buffer)
{
    ParameterItems read;
    for (std::size_t at = 1; at < buffer.size();) {
        if (at + 2 > buffer.size()) {
            read.complete = false;
            break;
        }
        const std::size_t length = static_cast<unsigned char>(buffer[at + 1]);
        const std::string_view value = buffer.substr(at + 2, length);
        read.items.push_back({static_cast<unsigned char>(buffer[at]), value});
        if (value.size() < length) {
            read.complete = false;
            break;
        }
        at += 2 + length;
    }
    return read;
}

// A number item's value: four bytes, least significant first.
inline std::optional<std::int32_t> IntegerValue(std::string_view value)
{
    if (value.size() != 4)
        return std::nullopt;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(value[i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}
