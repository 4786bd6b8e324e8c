#pragma once

#include <array>
#include <string_view>

// One trigger to remove: the table it belongs to and its name, both as the
// database catalog stores them.
struct RemovalEntry {
    std::string_view table;
    std::string_view trigger;
};

// The triggers this tool removes, in the order it removes them.
extern const std::array<RemovalEntry, 108> kRemovalList;
