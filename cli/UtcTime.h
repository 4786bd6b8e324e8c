#pragma once

#include <string>

// The time now, in UTC, as ISO 8601 to the second: "2026-12-15T11:20:36Z".
std::string UtcNow();
