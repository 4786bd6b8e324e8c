#pragma once

#include "cli/Command.h"
#include "cli/Outcome.h"
#include "cli/Report.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

struct ShopResult {
    std::string shop;
    Command command = Command::Plan;
    std::string database;
    ShopOutcome outcome = ShopOutcome::Failed;
    std::size_t present = 0;  // listed triggers found
    std::size_t changed = 0;  // dropped (run) or that would be dropped (plan)
    std::optional<std::string> backup;
    std::optional<std::string> failure;
    // What the shop's report notes was done otherwise than asked (a
    // description its server cannot take), one sentence after another.
    std::optional<std::string> notes;
    double seconds = 0;
};

// The shop's result from its command's report.
ShopResult ShopResultOf(const std::string& shop, const Report& report, double seconds);

// One line of the fleet's JSON Lines report, with its line end.
std::string ShopJsonLine(const ShopResult& result);

// The shops that an earlier fleet report, `reportText`, shows done or with
// nothing to do for `command`. Lines that do not read as a shop's result (a
// last line cut short by a crash) are passed over.
std::set<std::string> FinishedShops(std::string_view reportText, Command command);
