#pragma once

#include <string>

// Runs `script` with isql as SYSDBA on `database` (a file, opened with the
// embedded engine), as the point-of-sale system's own tools would: in the
// database's own SQL dialect, and reading the script's bytes in
// `characterSet` (the connection's character set; none when empty). Raises
// FixtureError with isql's output when a statement fails.
void RunIsqlScript(const std::string& database, const std::string& script, const std::string& characterSet = "");
