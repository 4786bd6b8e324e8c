#pragma once

#include "driver/Generation.h"
#include "tests/support/ParameterItems.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// The client generations of the code-page tests: those that take texts in
// the system's code page, and those that take them in UTF-8.
inline const std::vector<interbase::Generation>& OlderClients()
{
    using Family = interbase::Generation::Family;
    static const std::vector<interbase::Generation> clients = {
        {}, {Family::InterBase, 7, 1}, {Family::Firebird, 1, 5}, {Family::Firebird, 2, 1}};
    return clients;
}

inline const std::vector<interbase::Generation>& Utf8Clients()
{
    using Family = interbase::Generation::Family;
    static const std::vector<interbase::Generation> clients = {{Family::Firebird, 2, 5}, {Family::Firebird, 3, 0}};
    return clients;
}

// The attachment's parameters as tag and value.
inline std::multimap<int, std::string> AttachItemsOf(const std::string& buffer)
{
    const ParameterItems read = ReadParameterItems(buffer);
    EXPECT_TRUE(read.complete);
    std::multimap<int, std::string> items;
    for (const ParameterItem& item : read.items)
        items.emplace(item.tag, item.value);
    return items;
}
