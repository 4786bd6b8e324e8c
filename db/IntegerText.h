#pragma once

#include <cstdint>
#include <string_view>

// A 32-bit signed integer written as text: optional leading blanks, an
// optional sign, then decimal digits, or hexadecimal digits after "$" or
// "0x"/"0X". Anything else, an empty text or a value out of range raises
// EConvertError "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);
