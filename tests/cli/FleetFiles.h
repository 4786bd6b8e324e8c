#pragma once

#include "tests/fixtures/FirebirdAttachment.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// Reading what a fleet leaves: its report, and the backups that its lines
// name for a shop.

// Every line of the report, each parsed; a line that is not JSON fails the
// test.
std::vector<nlohmann::json> ReportLines(const std::filesystem::path& report);

// The lines a shop ended with, leaving out those written as shops started.
std::vector<nlohmann::json> EndLines(const std::vector<nlohmann::json>& lines);

// Each shop's outcome, as its last end line says it.
std::map<std::string, std::string> OutcomeByShop(const std::vector<nlohmann::json>& lines);

// The triggers held by every backup that a `run` line of the report names
// for `shop` (paths as the fleet wrote them, from `folder`), those named but
// never made left out.
std::set<std::string> TriggersInNamedBackups(const std::vector<nlohmann::json>& lines, const std::string& shop,
                                             const std::filesystem::path& folder);
