#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "tests/real/RealSetup.h"

// A table trigger's row of RDB$TRIGGERS as the server stores it, its source
// and description byte for byte (read without a character set, so nothing
// converts them on the way).
struct RealTrigger {
    std::string table;
    std::string type;
    std::string position;
    std::string inactive;
    std::optional<std::string> source;
    std::optional<std::string> description;

    bool operator==(const RealTrigger&) const = default;
};
std::ostream& operator<<(std::ostream& out, const RealTrigger& trigger);

// Trigger name to its row, for every user trigger on a table.
using RealCatalog = std::map<std::string, RealTrigger>;

// The triggers in which two catalogs differ, one line each.
std::string Differences(const RealCatalog& actual, const RealCatalog& expected);

// The catalog less every listed (table, trigger) pair: what a run leaves.
RealCatalog WithoutListed(RealCatalog catalog);

// A fresh point-of-sale database on a real server, under a name of its own
// in the server's Folder, made through that server (so it has that server's
// on-disk structure) by isql running scripts/pos-schema.sql, as the demo
// shop is made: the server's own isql when the server names one, else the
// system's isql-fb over TCP. Dropped through the server with the object.
// Raises FixtureError, with isql's output, when it cannot be made.
class RealDatabase {
public:
    // `scratch`: a folder of the test's own for isql's input and output.
    RealDatabase(const RealServer& server, const std::filesystem::path& scratch);
    ~RealDatabase();
    RealDatabase(const RealDatabase&) = delete;
    RealDatabase& operator=(const RealDatabase&) = delete;

    // The "Database" setting that reaches it: "host/port:path".
    std::string DatabaseString() const { return server_.DatabaseString(path_); }
    const std::string& Path() const { return path_; }

    // Read by the test's own client (the system's Firebird 3 client, under
    // Wine through the stand-in), not by any code under test.
    RealCatalog Catalog() const;

private:
    // Runs isql on `input` (a Linux path), attached to the database unless
    // `attach` is false; isql's output, or FixtureError.
    std::string Isql(const std::string& input, bool attach) const;
    void Drop() const;

    RealServer server_;
    std::filesystem::path scratch_;
    std::string path_;
};

// A name in the server's Folder that no database has: for the case of a
// database file that is not there.
std::string MissingDatabasePath(const RealServer& server);
