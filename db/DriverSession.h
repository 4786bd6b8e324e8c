#pragma once

#include "driver/DriverApi.h"
#include "platform/SharedLibrary.h"

#include <memory>

// What one connect attempt obtains from the driver: its library, the driver
// and the driver's connection. Destroying the session gives all of it back:
// the database is detached if it was attached, then the connection, the
// driver and the library are released. Statements must be freed first.
struct DriverSession {
    std::unique_ptr<platform::SharedLibrary> library;
    const DbxDriverApi* api = nullptr;
    DbxDriver* driver = nullptr;
    DbxConnection* connection = nullptr;
    bool attached = false;

    DriverSession() = default;
    ~DriverSession();
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    // The one place where a driver failure becomes an exception: an
    // EDatabaseError with the driver's text, unchanged, or "SQL Error: Error
    // mapping failed" when the driver has none, and the codes the driver
    // gives with it (lastErrorStatus), in order.
    void Check(DbxResult result) const;
};
