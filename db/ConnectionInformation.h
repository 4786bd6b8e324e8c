#pragma once

#include "driver/Capabilities.h"
#include "driver/Generation.h"

#include <optional>
#include <string>

// What a connection can tell about the two ends it joins: the client
// library the driver loaded and the server's database. Copies of what the
// driver gave, kept by value.

struct ClientInformation {
    std::string path;         // the client library's file, in full; empty where the system cannot tell
    std::string versionText;  // isc_get_client_version's text; empty for a client without the call
    interbase::Generation generation;
    interbase::ClientCapabilities can;
    bool canCancel = false;  // the client can cancel a running statement (Firebird 2.5 and later)
};

struct DatabaseInformation {
    std::string serverVersion;  // such as "LI-V3.0.11.33637 Firebird 3.0"
    interbase::Generation serverGeneration;
    // What that server can do; every choice of statement by generation
    // reads it.
    interbase::ServerCapabilities can;
    int odsMajor = 0;  // 0 where the server did not tell
    int odsMinor = 0;
    int sqlDialect = 0;
    int pageSize = 0;
    std::optional<bool> forcedWrites;
    std::string databaseFile;  // the file as the server names it; empty where not told
    std::optional<bool> readOnly;
};
