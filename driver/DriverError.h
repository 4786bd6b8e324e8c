#pragma once

#include <stdexcept>
#include <string>

namespace interbase {

// The one failure type inside the driver. It never crosses the C interface:
// the entry points catch it and keep its text for lastError. The text is the
// client library's own message, or the driver's where the client was never
// asked; it may be empty, which the connection reports as a failure without
// text.
class DriverError : public std::runtime_error {
public:
    explicit DriverError(const std::string& text, bool attachmentLost = false)
        : std::runtime_error(text), attachmentLost_(attachmentLost)
    {
    }

    // The client found the attachment gone: the connection can only be
    // given up (DBX_CONNECTION_LOST).
    bool AttachmentLost() const noexcept { return attachmentLost_; }

private:
    bool attachmentLost_;
};

}  // namespace interbase
