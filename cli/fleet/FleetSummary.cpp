#include "cli/fleet/FleetSummary.h"

#include "platform/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string RightAligned(const std::string& text, std::size_t width)
{
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string WithoutTrailingBlanks(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

constexpr std::size_t kNoteWidth = 72;

// The note of a summary row: the first line of `text`; past kNoteWidth
// characters its first sentence, or else as much as fits, cut at a blank,
// with "...".
std::string ShortNote(const std::string& text)
{
    std::string note = text.substr(0, text.find('\n'));
    if (note.size() <= kNoteWidth)
        return note;
    // Its first sentence, where that fits; else as much as fits, cut at a
    // blank.
    const std::size_t sentence = note.find(". ");
    if (sentence != std::string::npos && sentence + 1 <= kNoteWidth)
        return note.substr(0, sentence + 1);
    const std::size_t blank = note.rfind(' ', kNoteWidth);
    note.erase(blank == std::string::npos || blank == 0 ? kNoteWidth : blank);
    note.erase(note.find_last_not_of(" ,.:;") + 1);
    return note + "...";
}

constexpr const char* kKinds[] = {"done",   "nothing to do", "done before", "not known",  "interrupted",
                                  "failed", "unreachable",   "refused",     "not started"};

}  // namespace

std::string SummaryText(const std::vector<FleetShop>& shops, const std::map<std::string, ShopResult>& results,
                        const std::set<std::string>& doneBefore, Command command,
                        const std::optional<std::string>& report)
{
    std::size_t width = 4;
    for (const FleetShop& shop : shops)
        width = std::max(width, shop.name.size());
    constexpr std::size_t kOutcomeWidth = 13;  // "nothing to do"
    const std::span<const ShopFigure> figures = RowOf(command).fleetFigures;
    std::string text = Padded("Shop", width) + "  " + Padded("Outcome", kOutcomeWidth);
    for (const ShopFigure& figure : figures)
        text += "  " + RightAligned(std::string(figure.heading), 7);
    text += "  Seconds  Note\n";
    std::map<std::string, std::size_t> totals;
    for (const FleetShop& shop : shops) {
        std::string row = Padded(shop.name, width) + "  ";
        const auto found = results.find(shop.name);
        const std::string outcome = doneBefore.contains(shop.name) ? "done before"
                                    : found == results.end()       ? "not started"
                                                             : std::string(ShopOutcomeText(found->second.outcome));
        ++totals[outcome];
        row += Padded(outcome, kOutcomeWidth);
        if (found != results.end() && !doneBefore.contains(shop.name)) {
            const ShopResult& result = found->second;
            for (const ShopFigure& figure : figures)
                row += "  " + RightAligned(std::to_string(FigureOf(result, figure.count)),
                                           std::max<std::size_t>(7, figure.heading.size()));
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%7.1f", result.seconds);
            row += std::string("  ") + seconds;
            if (const std::optional<std::string>& note = result.failure ? result.failure : result.notes)
                row += "  " + ShortNote(*note);
        }
        text += WithoutTrailingBlanks(row) + "\n";
    }
    text += platform::Counted(shops.size(), "shop");
    for (const char* kind : kKinds) {
        if (totals[kind] != 0)
            text += ", " + std::to_string(totals[kind]) + " " + kind;
    }
    text += ".\n";
    if (report)
        text += "Report: " + *report + "\n";
    return text;
}
