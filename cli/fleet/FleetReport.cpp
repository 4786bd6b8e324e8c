#include "cli/fleet/FleetReport.h"

#include "cli/JsonText.h"
#include "cli/Outcome.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

constexpr std::string_view kStarted = "started";

bool IsShopsLine(const ReportLine& line, const FleetShop& shop, std::string_view command)
{
    return line.command == command && line.database == shop.database &&
           platform::EqualsIgnoringCase(line.shop, shop.name);
}

}  // namespace

std::vector<ReportLine> ReadReportLines(std::string_view text)
{
    std::vector<ReportLine> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const auto object = ParseFlatJsonObject(line);
        if (!object)
            continue;
        auto value = [&](const char* key) -> std::optional<std::string> {
            const auto found = object->find(key);
            // A JSON null reads as the bare word; no backup or name is
            // called that.
            if (found == object->end() || found->second == "null")
                return std::nullopt;
            return found->second;
        };
        const std::optional<std::string> shop = value("shop");
        const std::optional<std::string> command = value("command");
        const std::optional<std::string> outcome = value("outcome");
        if (!shop || !command || !outcome)
            continue;
        lines.push_back(ReportLine{*shop, *command, value("database").value_or(""), *outcome, value("backup")});
    }
    return lines;
}

std::set<std::string> DoneBefore(const std::vector<ReportLine>& lines, Command command,
                                 const std::vector<FleetShop>& shops)
{
    std::set<std::string> done;
    for (const FleetShop& shop : shops) {
        const auto last = std::find_if(lines.rbegin(), lines.rend(), [&](const ReportLine& line) {
            return IsShopsLine(line, shop, CommandName(command));
        });
        if (last == lines.rend())
            continue;
        if (const std::optional<ShopOutcome> outcome = ShopOutcomeNamed(last->outcome); outcome && IsDone(*outcome))
            done.insert(shop.name);
    }
    return done;
}

std::vector<NamedBackup> BackupsOf(const std::vector<ReportLine>& lines, const FleetShop& shop)
{
    // Oldest first while the lines are read: a run's started line, then
    // (unless the fleet was killed meanwhile) the line it ended with.
    std::vector<NamedBackup> named;
    // A run that started and has not ended in a line of its own, and the
    // path it chose.
    bool open = false;
    std::optional<std::string> chosen;
    auto closeKilled = [&] {
        if (open && chosen)
            named.push_back(NamedBackup{*chosen, true});
        open = false;
    };
    for (const ReportLine& line : lines) {
        if (!IsShopsLine(line, shop, CommandName(Command::Run)))
            continue;
        if (line.outcome == kStarted) {
            closeKilled();
            open = true;
            chosen = line.backup;
            continue;
        }
        open = false;
        if (line.backup)
            named.push_back(NamedBackup{*line.backup, false});
    }
    closeKilled();
    // Newest first, each path once: where a killed run's name was taken
    // again by a later run (its file was never made), the later one counts.
    std::vector<NamedBackup> newestFirst;
    for (auto backup = named.rbegin(); backup != named.rend(); ++backup) {
        const auto seen = std::find_if(newestFirst.begin(), newestFirst.end(),
                                       [&](const NamedBackup& kept) { return kept.path == backup->path; });
        if (seen == newestFirst.end())
            newestFirst.push_back(*backup);
        else
            seen->onlyAtStart = seen->onlyAtStart && backup->onlyAtStart;
    }
    return newestFirst;
}
