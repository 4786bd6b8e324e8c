#pragma once

#include <optional>
#include <string>

// Why a backup file cannot be created in `folder`, found by creating one
// (under a name of this process and call alone, removed at once); nullopt
// when it can.
std::optional<std::string> WhyNoFileCanBeWritten(const std::string& folder);
