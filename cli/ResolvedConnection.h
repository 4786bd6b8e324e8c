#pragma once

#include "cli/Recreation.h"
#include "db/ConnectionInformation.h"

#include <cstddef>
#include <optional>
#include <string>

class TSQLConnection;

// What a command works with once attached, read from the connection once:
// the settings of the definition that shape what a command reads and sends,
// and what the two ends said of themselves.
struct ResolvedConnection {
    // "Database" as the definition (or --database) names it.
    std::string database;
    // The SQL dialect the connection's statements are written in.
    int dialect = 3;
    // The most bytes of a BLOB the connection reads, as "BlobSize" (in
    // kilobytes) says; none for no limit.
    std::optional<std::size_t> blobLimit;
    // The character set in which the connection hands over catalog texts.
    // The catalog keeps them in UTF-8, and an attachment without a
    // character set hands over the stored bytes as they are.
    std::string textCharacterSet;
    ClientInformation client;
    DatabaseInformation server;

    // The dialect in which a drop's trigger name is read, which decides
    // whether it may be quoted. EXECUTE STATEMENT reads its text in the
    // database's own dialect where the server says so, whatever the
    // connection's; a statement sent as it stands is read in the
    // connection's, and a database of dialect 1 refuses a quoted name from a
    // dialect-3 connection. Where the server does not tell the database's
    // dialect, the connection's stands for it.
    int DropDialect() const;

    // Where restore creates triggers again over this connection.
    RecreationTarget Target() const { return {server, client, dialect}; }
};

// Only for an open connection.
ResolvedConnection ResolveConnection(TSQLConnection& connection);
