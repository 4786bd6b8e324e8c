#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/driver/DriverCalls.h"
#include "tests/driver/ScratchDatabase.h"
#include "tests/support/StatementLog.h"

// A test of the driver library through its C interface, against a fresh
// copy of the driver tests' database. Calls that reach the client go
// through the recording client where a test looks at what the database was
// sent; observers use the plain client so that their own statements stay
// out of the log.

inline constexpr const char* kPlainClient = "libfbclient.so.2";

// The catalog probe as the program sends it: three lines, each ending in CR LF.
inline const std::string kProbe = "SELECT * FROM RDB$TRIGGERS \r\n"
                                  " WHERE RDB$RELATION_NAME = 'PRODUCT'\r\n"
                                  " AND RDB$TRIGGER_NAME = 'PRODWAITTRIGGER1'\r\n";

class DriverTest : public ::testing::Test {
protected:
    std::string Database() const { return database_.Path().string(); }
    std::string Attach() const { return "ATTACH " + Database(); }
    std::vector<std::string> Records() const { return log_.Records(); }

    bool TriggerExists(TestConnection& observer, const std::string& trigger)
    {
        return !observer.Query("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = '" + trigger + "'").empty();
    }

    // The attachment id by which an observer finds `connection` in the
    // monitoring tables.
    std::string AttachmentId(TestConnection& connection)
    {
        return *connection.Scalar("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    }

    ScratchDatabase database_;
    ScopedStatementLog log_{database_.Directory() / "statements.log"};
    TestDriver recordingDriver_{RECORDING_CLIENT_PATH};
    TestDriver plainDriver_{kPlainClient};
};
