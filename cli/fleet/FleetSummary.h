#pragma once

#include "cli/Command.h"
#include "cli/fleet/ShopResult.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The fleet's summary: a row per shop in the targets file's order, then the
// totals and where the report went.
std::string SummaryText(const std::vector<std::string>& shops, const std::map<std::string, ShopResult>& results,
                        const std::set<std::string>& skipped, Command command,
                        const std::optional<std::string>& report);
