#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// One trigger to remove: the table it belongs to and its name, both as the
// database catalog stores them.
struct RemovalEntry {
    std::string_view table;
    std::string_view trigger;
};

// The triggers this tool removes, in the order it removes them.
extern const std::array<RemovalEntry, 108> kRemovalList;

// The place (from 1) of the pair in the list; none for a pair not on it,
// such as a listed trigger's name on another table.
std::optional<std::size_t> ListedNumber(std::string_view table, std::string_view trigger);
