#pragma once

#include "tests/fixtures/ScopedEnvironmentVariable.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Reading what the recording client library (RECORDING_CLIENT_PATH, named
// as VendorLib) wrote about the calls that reached the database client, and
// making it fail a call (see tests/support/RecordingClient.cpp).
// Records of the statement log: "ATTACH <database string>",
// "PREPARE <statement text>", "EXECUTE", "COMMIT", "COMMIT RETAINING",
// "ROLLBACK", "DETACH", and "FAULT" after a call failed on purpose.
// Records of the attach log: each attachment's parameter buffer in hexadecimal.

inline constexpr const char* kStatementLogVariable = "EMPTYTRIGGER_STATEMENT_LOG";
inline constexpr const char* kAttachLogVariable = "EMPTYTRIGGER_ATTACH_LOG";
// "<call>:<occurrence>:<status code>", such as "isc_commit_transaction:2:335544345".
inline constexpr const char* kFaultVariable = "EMPTYTRIGGER_FAULT";

// The fault setting that makes the `occurrence`th call of `call` fail with `code`.
inline std::string FaultAt(const std::string& call, int occurrence, long code)
{
    return call + ":" + std::to_string(occurrence) + ":" + std::to_string(code);
}

// "<occurrence>:<file>": the <occurrence>th statement execution logs "HELD"
// and waits until <file> exists.
inline constexpr const char* kHoldVariable = "EMPTYTRIGGER_HOLD";

// The records of the log file, in order; none when the file does not exist.
// Throws std::runtime_error when the file ends inside a record.
std::vector<std::string> ReadStatementLog(const std::filesystem::path& path);

// The same, read while a program may still be writing to the log: nullopt
// when the file ends inside a record, which a reader sees while a long
// record is on its way in.
std::optional<std::vector<std::string>> ReadWholeRecords(const std::filesystem::path& path);

// The statement texts of the PREPARE records, byte for byte.
std::vector<std::string> PreparedStatements(const std::vector<std::string>& records);

// The four-byte integer that a parameter buffer (version byte, then tag,
// length byte, value), given in hexadecimal as the attach log holds it,
// has for `tag`; nullopt when it has none.
std::optional<std::int32_t> IntegerParameter(const std::string& hexBuffer, int tag);

// Points a log variable (EMPTYTRIGGER_STATEMENT_LOG unless told otherwise)
// at `path` (removing an old file there) for its lifetime, then restores
// the variable's previous state. The recording library reads the variable
// at every record, so this also works after the library was loaded.
class ScopedStatementLog {
public:
    explicit ScopedStatementLog(std::filesystem::path path, const char* variable = kStatementLogVariable);

    ScopedStatementLog(const ScopedStatementLog&) = delete;
    ScopedStatementLog& operator=(const ScopedStatementLog&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::vector<std::string> Records() const { return ReadStatementLog(path_); }

private:
    std::filesystem::path path_;
    ScopedEnvironmentVariable variable_;
};
