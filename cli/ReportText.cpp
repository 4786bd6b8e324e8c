#include "cli/ReportText.h"

#include "cli/JsonText.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Found(const ReportEntry& entry)
{
    if (!entry.found)
        return "-";
    return *entry.found ? "present" : "absent";
}

std::string Padded(std::string text, std::size_t width, bool right = false)
{
    if (text.size() < width)
        text.insert(right ? 0 : text.size(), width - text.size(), ' ');
    return text;
}

// The totals of what was found and of each result in `kinds`.
std::vector<std::pair<std::string, std::size_t>> Totals(const Report& report, std::span<const EntryResult> kinds)
{
    std::size_t present = 0;
    std::size_t absent = 0;
    for (const ReportEntry& entry : report.entries) {
        if (entry.found)
            ++(*entry.found ? present : absent);
    }
    std::vector<std::pair<std::string, std::size_t>> totals = {{"present", present}, {"absent", absent}};
    for (const EntryResult kind : kinds)
        totals.emplace_back(ResultText(kind), report.Count(kind));
    return totals;
}

std::string JsonKey(const std::string& name)
{
    std::string key = name;
    std::replace(key.begin(), key.end(), ' ', '_');
    return JsonString(key);
}

template <typename Value, typename Format>
std::string JsonOptional(const std::optional<Value>& value, Format format)
{
    return value ? format(*value) : "null";
}

// The columns of a trigger's facts, after the result: empty for an entry
// without them.
std::string FactsColumns(const ReportEntry& entry, std::size_t firesWidth)
{
    if (!entry.facts)
        return "";
    const TriggerFacts& facts = *entry.facts;
    return "  " + Padded(facts.active ? "active" : "inactive", 8) + "  " + Padded(facts.fires, firesWidth) + "  " +
           Padded(std::to_string(facts.position), 8, /*right=*/true);
}

// ",\n  \"cause\": ..." for a failed connect: why, from the client's codes.
std::string CauseJson(const Report& report)
{
    if (!report.connectCause)
        return "";
    return ",\n  \"cause\": " + JsonString(ConnectCauseName(*report.connectCause));
}

// ", \"active\": ..., \"fires\": ..., \"position\": ..." in a report that has
// trigger facts, null for an entry without them.
std::string FactsJson(const ReportEntry& entry, bool reportHasFacts)
{
    if (!reportHasFacts)
        return "";
    if (!entry.facts)
        return ", \"active\": null, \"fires\": null, \"position\": null";
    return std::string(", \"active\": ") + (entry.facts->active ? "true" : "false") +
           ", \"fires\": " + JsonString(entry.facts->fires) +
           ", \"position\": " + std::to_string(entry.facts->position);
}

}  // namespace

// check: a line per finding, "ok  ", "warn", "fail" first.
std::string CheckTableText(const Report& report)
{
    std::size_t width = 0;
    for (const CheckFinding& finding : report.findings)
        width = std::max(width, finding.item.size());
    std::string text;
    for (const CheckFinding& finding : report.findings)
        text += Padded(std::string(MarkText(finding.mark)), 4) + "  " + Padded(finding.item, width) + "  " +
                finding.text + "\n";
    text += report.AnyFindingFails() ? "A run cannot go ahead.\n" : "A run can go ahead.\n";
    return text;
}

std::string CheckJsonText(const Report& report)
{
    std::string json =
        "{\n  \"command\": \"check\",\n  \"database\": " + JsonString(report.database) + ",\n  \"findings\": [";
    for (std::size_t i = 0; i < report.findings.size(); ++i) {
        const CheckFinding& finding = report.findings[i];
        json += std::string(i == 0 ? "\n" : ",\n") + "    {\"item\": " + JsonString(finding.item) +
                ", \"mark\": " + JsonString(MarkText(finding.mark)) + ", \"text\": " + JsonString(finding.text) + "}";
    }
    // A failed connect's cause, as in every command's report.
    return json + "\n  ],\n  \"can_run\": " + (report.AnyFindingFails() ? "false" : "true") + CauseJson(report) +
           "\n}\n";
}

std::string EntriesTableText(const Report& report, std::span<const EntryResult> totals)
{
    std::size_t tableWidth = 5;
    std::size_t triggerWidth = 7;
    std::size_t firesWidth = 5;
    for (const ReportEntry& entry : report.entries) {
        tableWidth = std::max(tableWidth, entry.table.size());
        triggerWidth = std::max(triggerWidth, entry.trigger.size());
        if (entry.facts)
            firesWidth = std::max(firesWidth, entry.facts->fires.size());
    }
    const bool facts = report.HasTriggerFacts();
    // The entries a failure kept the command from reaching are only counted;
    // those it found and then did nothing with are shown as found.
    std::string text;
    for (const ReportEntry& entry : report.entries) {
        if (entry.result == EntryResult::NotAttempted && !entry.found)
            continue;
        if (text.empty())
            text = "  No  " + Padded("Table", tableWidth) + "  " + Padded("Trigger", triggerWidth) + "  Found    " +
                   (facts ? "Result      State     " + Padded("Fires", firesWidth) + "  Position" : "Result") + "\n";
        const std::string result(ResultText(entry.result));
        const std::string line = Padded(std::to_string(entry.number), 4, /*right=*/true) + "  " +
                                 Padded(entry.table, tableWidth) + "  " + Padded(entry.trigger, triggerWidth) + "  " +
                                 Padded(Found(entry), 7) + "  " + (entry.facts ? Padded(result, 10) : result) +
                                 FactsColumns(entry, firesWidth);
        text += line + "\n";
    }

    if (report.command == Command::Restore && report.entries.empty()) {
        text += "The backup holds no entry: there is nothing to restore.\n";
    } else {
        text += std::to_string(report.entries.size()) + " entries";
        for (const auto& [name, count] : Totals(report, totals)) {
            if (count != 0)
                text += ", " + std::to_string(count) + " " + name;
        }
        text += ".\n";
    }
    if (report.backup)
        text += (report.command == Command::Restore ? "From the backup: " : "Backup: ") + *report.backup + "\n";
    if (report.incompleteEntryIgnored)
        text += "The backup's last entry was cut short before its trigger was dropped; it was left out.\n";
    for (const std::string& note : report.notes)
        text += note + "\n";
    return text;
}

std::string EntriesJsonText(const Report& report, std::span<const EntryResult> totals)
{
    const bool facts = report.HasTriggerFacts();
    auto string = [](const std::string& text) { return JsonString(text); };
    std::string json = "{\n  \"command\": " + JsonString(CommandName(report.command)) +
                       ",\n  \"database\": " + JsonString(report.database) +
                       ",\n  \"backup\": " + JsonOptional(report.backup, string) + ",\n  \"entries\": [";
    for (std::size_t i = 0; i < report.entries.size(); ++i) {
        const ReportEntry& entry = report.entries[i];
        json += std::string(i == 0 ? "\n" : ",\n") + "    {\"number\": " + std::to_string(entry.number) +
                ", \"table\": " + JsonString(entry.table) + ", \"trigger\": " + JsonString(entry.trigger) +
                ", \"found\": " + JsonOptional(entry.found, [](bool found) { return found ? "true" : "false"; }) +
                ", \"action\": " +
                JsonOptional(entry.action, [](EntryAction action) { return JsonString(ActionText(action)); }) +
                ", \"result\": " + JsonString(ResultText(entry.result)) + FactsJson(entry, facts) + "}";
    }
    json += "\n  ],\n  \"totals\": {\"entries\": " + std::to_string(report.entries.size());
    for (const auto& [name, count] : Totals(report, totals))
        json += ", " + JsonKey(name) + ": " + std::to_string(count);
    json += "},\n";
    if (report.command == Command::Restore)
        json += std::string("  \"incomplete_entry_ignored\": ") + (report.incompleteEntryIgnored ? "true" : "false") +
                ",\n";
    json += "  \"notes\": [";
    for (std::size_t i = 0; i < report.notes.size(); ++i)
        json += (i == 0 ? "" : ", ") + JsonString(report.notes[i]);
    json += "],\n  \"failure\": " + JsonOptional(report.failure, string) + CauseJson(report) + "\n}\n";
    return json;
}

std::string ProgressText(const ReportEntry& entry, std::size_t total)
{
    return "[" + std::to_string(entry.number) + "/" + std::to_string(total) + "] " + entry.table + "." + entry.trigger +
           " " + std::string(ResultText(entry.result));
}
