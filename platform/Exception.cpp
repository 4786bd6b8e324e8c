#include "platform/Exception.h"

#include <utility>

// Kept out of line so that the return address is the code that raised the
// failure (or the derived constructor inlined into it), not this constructor.
__attribute__((noinline)) Exception::Exception(std::string message)
    : message_(std::move(message)), raiseAddress_(__builtin_return_address(0))
{
}
