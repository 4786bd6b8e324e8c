#include "cli/Report.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <map>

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

// The totals of what was found and of each result the command can have,
// in a fixed order.
std::vector<std::pair<std::string, std::size_t>> Totals(const Report& report)
{
    std::map<std::string, std::size_t> found;
    std::map<std::string, std::size_t> results;
    for (const ReportEntry& entry : report.entries) {
        if (entry.found)
            ++found[*entry.found ? "present" : "absent"];
        ++results[entry.result];
    }
    std::vector<std::pair<std::string, std::size_t>> totals = {{"present", found["present"]},
                                                               {"absent", found["absent"]}};
    std::vector<const char*> kinds;
    if (report.command == "plan")
        kinds = {"would drop", "failed", "not attempted"};
    else if (report.command == "run")
        kinds = {"dropped", "refused", "failed", "not attempted"};
    else
        kinds = {"restored", "already present", "not restorable", "failed", "not attempted"};
    for (const char* kind : kinds)
        totals.emplace_back(kind, results[kind]);
    return totals;
}

// JSON is UTF-8: a text that is not (a database path written on Windows)
// is read as the driver reads it, as Windows-1252.
std::string JsonString(const std::string& text)
{
    std::string json = "\"";
    for (const char c : platform::ToUtf8(text)) {
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                json += escaped;
            } else {
                json += c;
            }
        }
    }
    return json + "\"";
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

}  // namespace

ReportEntry* Report::Current()
{
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [](const ReportEntry& candidate) { return candidate.result == "not attempted"; });
    return entry == entries.end() ? nullptr : &*entry;
}

std::string TableText(const Report& report)
{
    std::size_t tableWidth = 5;
    std::size_t triggerWidth = 7;
    for (const ReportEntry& entry : report.entries) {
        tableWidth = std::max(tableWidth, entry.table.size());
        triggerWidth = std::max(triggerWidth, entry.trigger.size());
    }
    // The entries a failure kept the command from are only counted.
    std::string text;
    for (const ReportEntry& entry : report.entries) {
        if (entry.result == "not attempted")
            continue;
        if (text.empty())
            text =
                "  No  " + Padded("Table", tableWidth) + "  " + Padded("Trigger", triggerWidth) + "  Found    Result\n";
        text += Padded(std::to_string(entry.number), 4, /*right=*/true) + "  " + Padded(entry.table, tableWidth) +
                "  " + Padded(entry.trigger, triggerWidth) + "  " + Padded(Found(entry), 7) + "  " + entry.result +
                "\n";
    }

    text += std::to_string(report.entries.size()) + " entries";
    for (const auto& [name, count] : Totals(report)) {
        if (count != 0)
            text += ", " + std::to_string(count) + " " + name;
    }
    text += ".\n";
    if (report.backup)
        text += (report.command == "restore" ? "From the backup: " : "Backup: ") + *report.backup + "\n";
    if (report.incompleteEntryIgnored)
        text += "The backup's last entry was cut short before its trigger was dropped; it was left out.\n";
    return text;
}

std::string JsonText(const Report& report)
{
    auto string = [](const std::string& text) { return JsonString(text); };
    std::string json = "{\n  \"command\": " + JsonString(report.command) +
                       ",\n  \"database\": " + JsonString(report.database) +
                       ",\n  \"backup\": " + JsonOptional(report.backup, string) + ",\n  \"entries\": [";
    for (std::size_t i = 0; i < report.entries.size(); ++i) {
        const ReportEntry& entry = report.entries[i];
        json += std::string(i == 0 ? "\n" : ",\n") + "    {\"number\": " + std::to_string(entry.number) +
                ", \"table\": " + JsonString(entry.table) + ", \"trigger\": " + JsonString(entry.trigger) +
                ", \"found\": " + JsonOptional(entry.found, [](bool found) { return found ? "true" : "false"; }) +
                ", \"action\": " + JsonOptional(entry.action, string) + ", \"result\": " + JsonString(entry.result) +
                "}";
    }
    json += "\n  ],\n  \"totals\": {\"entries\": " + std::to_string(report.entries.size());
    for (const auto& [name, count] : Totals(report))
        json += ", " + JsonKey(name) + ": " + std::to_string(count);
    json += "},\n";
    if (report.command == "restore")
        json += std::string("  \"incomplete_entry_ignored\": ") + (report.incompleteEntryIgnored ? "true" : "false") +
                ",\n";
    json += "  \"failure\": " + JsonOptional(report.failure, string) + "\n}\n";
    return json;
}

std::string ProgressText(const ReportEntry& entry, std::size_t total)
{
    return "[" + std::to_string(entry.number) + "/" + std::to_string(total) + "] " + entry.table + "." + entry.trigger +
           " " + entry.result;
}
