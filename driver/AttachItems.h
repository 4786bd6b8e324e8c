#pragma once

#include <span>

#include "driver/Generation.h"

namespace interbase {

// The items of the attachment's parameter buffer that the driver sends, and
// which client generations know each. An item reaches a client only when the
// client knows it: a client that meets a tag it does not know may refuse
// the attach, and InterBase from 2007 on gives numbers above the ones all
// clients share (67) meanings of its own (77, Firebird's UTF-8 tag, is an
// archive setting there).
struct AttachItem {
    int tag;
    // Every client since InterBase 6 knows it; otherwise only Firebird from
    // firebirdMajor.firebirdMinor on.
    bool everyClient;
    int firebirdMajor;
    int firebirdMinor;
};

// The highest item number that InterBase and Firebird share.
inline constexpr int kLastSharedAttachItem = 67;

std::span<const AttachItem> AttachItems();

// Whether the driver sends `tag` to `client`. Nothing above the shared
// numbers ever goes to a client that is not Firebird. Throws DriverError
// for a tag that AttachItems does not list.
bool ClientTakesAttachItem(int tag, const Generation& client);

}  // namespace interbase
