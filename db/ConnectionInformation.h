#pragma once

#include "driver/DriverApi.h"

#include <optional>
#include <string>

// What a connection can tell about the two ends it joins: the client
// library the driver loaded and the server's database. Copies of what the
// driver gave, kept by value.

// The release line of a client library or a server.
struct ProductGeneration {
    DbxFamily family = DBX_FAMILY_INTERBASE6_OR_FIREBIRD1;
    int major = 0;  // 0 where the version text gave no number
    int minor = 0;
    std::string name;  // "Firebird 2.5", "InterBase 7.5", "InterBase 6.x or Firebird 1.0"

    // Firebird `fromMajor`.`fromMinor` or later.
    bool IsFirebirdFrom(int fromMajor, int fromMinor) const
    {
        return family == DBX_FAMILY_FIREBIRD && (major > fromMajor || (major == fromMajor && minor >= fromMinor));
    }
};

struct ClientInformation {
    std::string path;         // the client library's file, in full; empty where the system cannot tell
    std::string versionText;  // isc_get_client_version's text; empty for a client without the call
    ProductGeneration generation;
    bool canCancel = false;  // the client can cancel a running statement (Firebird 2.5 and later)
};

struct DatabaseInformation {
    std::string serverVersion;  // such as "LI-V3.0.11.33637 Firebird 3.0"
    ProductGeneration serverGeneration;
    int odsMajor = 0;  // 0 where the server did not tell
    int odsMinor = 0;
    int sqlDialect = 0;
    int pageSize = 0;
    std::optional<bool> forcedWrites;
    std::string databaseFile;  // the file as the server names it; empty where not told
    std::optional<bool> readOnly;
};
