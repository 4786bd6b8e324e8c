#pragma once

#include "cli/Command.h"
#include "cli/fleet/FleetTargets.h"
#include "cli/fleet/ShopResult.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The fleet's summary: a row per shop in the targets file's order, with the
// figures that fit the command and a short note (the first line of the
// shop's failure, or of its notes: the report's line holds them whole), then
// the totals and where the report went.
std::string SummaryText(const std::vector<FleetShop>& shops, const std::map<std::string, ShopResult>& results,
                        const std::set<std::string>& doneBefore, Command command,
                        const std::optional<std::string>& report);
