#include "platform/Exception.h"

#include "platform/Compiler.h"

#include <utility>

// Kept out of line so that the return address is the code that raised the
// failure (or the derived constructor inlined into it), not this constructor.
PLATFORM_NOINLINE Exception::Exception(std::string message)
    : message_(std::move(message)), raiseAddress_(PLATFORM_RETURN_ADDRESS())
{
}
