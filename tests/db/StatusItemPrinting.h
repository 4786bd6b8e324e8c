#pragma once

#include "platform/Exception.h"

#include <ostream>

// A failure's code as a test's message shows it: "Error 335544472",
// "System 111 of system 7". Beside DatabaseStatusItem, where GoogleTest
// looks for it.
inline void PrintTo(const DatabaseStatusItem& item, std::ostream* out)
{
    *out << (item.kind == DatabaseStatusItem::Kind::Error ? "Error " : "System ") << item.code;
    if (item.kind == DatabaseStatusItem::Kind::System)
        *out << " of system " << item.system;
}
