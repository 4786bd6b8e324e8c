#include "cli/fleet/FleetSummary.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

}  // namespace

std::string SummaryText(const std::vector<std::string>& shops, const std::map<std::string, ShopResult>& results,
                        const std::set<std::string>& skipped, Command command, const std::optional<std::string>& report)
{
    std::size_t width = 4;
    for (const std::string& shop : shops)
        width = std::max(width, shop.size());
    std::string text = Padded("Shop", width) + "  " + Padded("Outcome", 14) + "  Present  " +
                       (command == Command::Plan ? "Would drop" : "Dropped   ") + "  Seconds\n";
    std::map<std::string, std::size_t> totals;
    for (const std::string& shop : shops) {
        if (skipped.contains(shop)) {
            text += Padded(shop, width) + "  " + Padded("done before", 14) + "\n";
            ++totals["done before"];
            continue;
        }
        const auto found = results.find(shop);
        if (found == results.end()) {
            text += Padded(shop, width) + "  " + Padded("not started", 14) + "\n";
            ++totals["not started"];
            continue;
        }
        const ShopResult& result = found->second;
        char figures[64];
        std::snprintf(figures, sizeof figures, "  %7zu  %10zu  %7.1f", result.present, result.changed, result.seconds);
        const std::string outcome(ShopOutcomeText(result.outcome));
        text += Padded(shop, width) + "  " + Padded(outcome, 14) + figures;
        if (result.failure)
            text += "  " + FirstLine(*result.failure);
        text += "\n";
        ++totals[outcome];
    }
    text += std::to_string(shops.size()) + " shops";
    for (const char* kind :
         {"done", "nothing to do", "done before", "failed", "unreachable", "refused", "not started"}) {
        if (totals[kind] != 0)
            text += ", " + std::to_string(totals[kind]) + " " + kind;
    }
    text += ".\n";
    if (report)
        text += "Report: " + *report + "\n";
    return text;
}
