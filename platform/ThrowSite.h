#pragma once

namespace platform {

// Where a C++ exception was thrown: the address of the throwing call, for
// the start-up failure display, which names the module and the offset
// within it. `exceptionObject` is the object a catch clause holds (its most
// derived object). Known for the last few exceptions this thread threw from
// code linked into this module; null for any other, and for an object that
// was made but never thrown.
const void* ThrowSiteOf(const void* exceptionObject);

}  // namespace platform
