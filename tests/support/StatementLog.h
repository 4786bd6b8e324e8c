#pragma once

#include "tests/fixtures/ScopedEnvironmentVariable.h"

#include <filesystem>
#include <string>
#include <vector>

// Reading what the recording client library (RECORDING_CLIENT_PATH, named
// as VendorLib) wrote about the calls that reached the database client.
// Records: "ATTACH <database string>", "PREPARE <statement text>",
// "EXECUTE", "COMMIT", "COMMIT RETAINING", "ROLLBACK", "DETACH".

// The records of the log file, in order; none when the file does not exist.
std::vector<std::string> ReadStatementLog(const std::filesystem::path& path);

// The statement texts of the PREPARE records, byte for byte.
std::vector<std::string> PreparedStatements(const std::vector<std::string>& records);

// Points EMPTYTRIGGER_STATEMENT_LOG at `path` (removing an old file there)
// for its lifetime, then restores the variable's previous state. The
// recording library reads the variable at every record, so this also
// works after the library was loaded.
class ScopedStatementLog {
public:
    explicit ScopedStatementLog(std::filesystem::path path);

    ScopedStatementLog(const ScopedStatementLog&) = delete;
    ScopedStatementLog& operator=(const ScopedStatementLog&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::vector<std::string> Records() const { return ReadStatementLog(path_); }

private:
    std::filesystem::path path_;
    ScopedEnvironmentVariable variable_;
};
