#pragma once

#include "driver/DriverApi.h"

#include <ostream>

// The driver's status items compared and shown by the tests. Beside
// DbxStatusItem, where the comparisons and GoogleTest look for them.
inline bool operator==(const DbxStatusItem& a, const DbxStatusItem& b)
{
    return a.kind == b.kind && a.reserved == b.reserved && a.code == b.code;
}

inline void PrintTo(const DbxStatusItem& item, std::ostream* out)
{
    *out << "{kind " << item.kind << ", reserved " << item.reserved << ", code " << item.code << "}";
}
