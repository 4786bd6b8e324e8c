#include "cli/fleet/ShopResult.h"

#include "cli/CommandTable.h"
#include "cli/JsonText.h"

#include <cstdio>

ShopResult ShopResultOf(const std::string& shop, const Report& report, double seconds)
{
    ShopResult result;
    result.shop = shop;
    result.command = report.command;
    result.database = report.database;
    for (const ReportEntry& entry : report.entries) {
        if (entry.found.value_or(false))
            ++result.present;
    }
    result.changed = report.Count(RowOf(report.command).work);
    result.outcome = OutcomeOf(report).shop;
    result.backup = report.backup;
    result.failure = report.failure;
    for (const std::string& note : report.notes)
        result.notes = result.notes ? *result.notes + " " + note : note;
    // check says why in its first failing finding.
    for (const CheckFinding& finding : report.findings) {
        if (!result.failure && finding.mark == CheckFinding::Mark::Fail)
            result.failure = finding.item + ": " + finding.text;
    }
    result.seconds = seconds;
    return result;
}

std::string ShopJsonLine(const ShopResult& result)
{
    auto optional = [](const std::optional<std::string>& text) { return text ? JsonString(*text) : "null"; };
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", result.seconds);
    return "{\"shop\": " + JsonString(result.shop) + ", \"command\": " + JsonString(CommandName(result.command)) +
           ", \"database\": " + JsonString(result.database) +
           ", \"outcome\": " + JsonString(ShopOutcomeText(result.outcome)) +
           ", \"present\": " + std::to_string(result.present) + ", \"" +
           (result.command == Command::Plan ? "would_drop" : "dropped") + "\": " + std::to_string(result.changed) +
           ", \"backup\": " + optional(result.backup) + ", \"failure\": " + optional(result.failure) +
           ", \"notes\": " + optional(result.notes) + ", \"seconds\": " + seconds + "}\n";
}

std::set<std::string> FinishedShops(std::string_view reportText, Command command)
{
    std::set<std::string> finished;
    while (!reportText.empty()) {
        const std::size_t end = reportText.find('\n');
        const std::string_view line = reportText.substr(0, end);
        reportText.remove_prefix(end == std::string_view::npos ? reportText.size() : end + 1);
        const auto object = ParseFlatJsonObject(line);
        if (!object || !object->contains("shop") || !object->contains("outcome") || !object->contains("command"))
            continue;
        const std::string& outcome = object->at("outcome");
        if (object->at("command") == CommandName(command) &&
            (outcome == ShopOutcomeText(ShopOutcome::Done) || outcome == ShopOutcomeText(ShopOutcome::NothingToDo)))
            finished.insert(object->at("shop"));
    }
    return finished;
}
