#include "cli/fleet/ShopResult.h"

#include "cli/CommandTable.h"
#include "cli/JsonText.h"

#include <algorithm>
#include <cstdio>

namespace {

std::size_t PresentOf(const Report& report)
{
    // None when check stopped before it read them.
    if (report.command == Command::Check)
        return report.presentListed.value_or(0);
    return static_cast<std::size_t>(
        std::count_if(report.entries.begin(), report.entries.end(),
                      [](const ReportEntry& entry) { return entry.found.value_or(false); }));
}

std::string Joined(const std::vector<std::string>& texts, const char* between)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : between) + text;
    return joined;
}

std::string Line(const ShopResult& result, std::string_view outcome)
{
    auto optional = [](const std::optional<std::string>& text) { return text ? JsonString(*text) : "null"; };
    std::string line = "{\"shop\": " + JsonString(result.shop) +
                       ", \"command\": " + JsonString(CommandName(result.command)) +
                       ", \"database\": " + JsonString(result.database) + ", \"outcome\": " + JsonString(outcome);
    if (result.command == Command::Restore)
        // A flat line, as every line of the report is: the paths one to a
        // line of the text.
        line += ", \"from\": " + JsonString(Joined(result.from, "\n"));
    for (const ShopFigure& figure : RowOf(result.command).fleetFigures)
        line += ", \"" + std::string(figure.key) + "\": " + std::to_string(FigureOf(result, figure.count));
    if (result.command == Command::Run)
        line += ", \"backup\": " + optional(result.backup);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", result.seconds);
    const std::string cause = result.cause ? JsonString(ConnectCauseName(*result.cause)) : "null";
    return line + ", \"failure\": " + optional(result.failure) + ", \"cause\": " + cause +
           ", \"notes\": " + optional(result.notes) + ", \"seconds\": " + seconds + "}\n";
}

}  // namespace

void AddReport(ShopResult& result, const Report& report, bool first)
{
    const ShopOutcome outcome = OutcomeOf(report).shop;
    if (first)
        result.outcome = outcome;
    else if (outcome != ShopOutcome::NothingToDo && IsDone(result.outcome))
        result.outcome = outcome;
    result.present += PresentOf(report);
    result.changed += report.Count(RowOf(report.command).work);
    result.alreadyPresent += report.Count(EntryResult::AlreadyPresent);
    if (report.command == Command::Run)
        result.backup = report.backup;
    if (report.failure)
        result.failure = report.failure;
    if (report.connectCause)
        result.cause = report.connectCause;
    // check says why in its first failing finding.
    for (const CheckFinding& finding : report.findings) {
        if (!result.failure && finding.mark == CheckFinding::Mark::Fail)
            result.failure = finding.item + ": " + finding.text;
    }
    for (const std::string& note : report.notes)
        AddNote(result, note);
}

void AddNote(ShopResult& result, const std::string& note)
{
    result.notes = result.notes ? *result.notes + " " + note : note;
}

bool ChangeUnderWay(const Report& report)
{
    return std::any_of(report.entries.begin(), report.entries.end(), [](const ReportEntry& entry) {
        return entry.result == EntryResult::NotAttempted &&
               (entry.action == EntryAction::Drop || entry.action == EntryAction::Create);
    });
}

std::string ShopJsonLine(const ShopResult& result)
{
    return Line(result, ShopOutcomeText(result.outcome));
}

std::string StartedJsonLine(const ShopResult& planned)
{
    return Line(planned, "started");
}

std::size_t FigureOf(const ShopResult& result, ShopCount count)
{
    switch (count) {
    case ShopCount::Present:
        return result.present;
    case ShopCount::Changed:
        return result.changed;
    case ShopCount::AlreadyPresent:
        return result.alreadyPresent;
    case ShopCount::Backups:
        return result.from.size();
    }
    return 0;
}
