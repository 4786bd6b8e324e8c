#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "driver/DriverApi.h"

namespace interbase {

// The one failure type inside the driver. It never crosses the C interface:
// the entry points catch it and keep its text for lastError and its codes
// for lastErrorStatus. The text is the client library's own message, or the
// driver's where the client was never asked; it may be empty, which the
// connection reports as a failure without text. The codes are those of the
// client's status vector; a failure the driver words itself has none.
class DriverError : public std::runtime_error {
public:
    explicit DriverError(const std::string& text, bool attachmentLost = false, std::vector<DbxStatusItem> status = {})
        : std::runtime_error(text), attachmentLost_(attachmentLost), status_(std::move(status))
    {
    }

    // The client found the attachment gone: the connection can only be
    // given up (DBX_CONNECTION_LOST).
    bool AttachmentLost() const noexcept { return attachmentLost_; }
    const std::vector<DbxStatusItem>& Status() const noexcept { return status_; }

private:
    bool attachmentLost_;
    std::vector<DbxStatusItem> status_;
};

}  // namespace interbase
