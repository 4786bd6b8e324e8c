#pragma once

#include <stdexcept>

namespace interbase {

// The one failure type inside the driver. It never crosses the C interface:
// the entry points catch it and keep its text for lastError. The text is the
// client library's own message, or the driver's where the client was never
// asked; it may be empty, which the connection reports as a failure without
// text.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace interbase
