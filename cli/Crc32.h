#pragma once

#include <cstdint>
#include <string_view>

// The CRC-32 of zip and PNG (reflected polynomial 0xEDB88320), to tell a
// backup entry that was written whole from one cut short or damaged.
std::uint32_t Crc32(std::string_view bytes);
