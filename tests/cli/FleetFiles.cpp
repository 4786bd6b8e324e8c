#include "tests/cli/FleetFiles.h"

#include "cli/backup/BackupFile.h"
#include "tests/fixtures/FileContents.h"

#include <gtest/gtest.h>

#include <sstream>

using json = nlohmann::json;

std::vector<json> ReportLines(const std::filesystem::path& report)
{
    std::vector<json> lines;
    std::istringstream text(ReadText(report));
    for (std::string line; std::getline(text, line);) {
        try {
            lines.push_back(json::parse(line));
        } catch (const json::exception&) {
            ADD_FAILURE() << "not a JSON line: " << line;
        }
    }
    return lines;
}

std::vector<json> EndLines(const std::vector<json>& lines)
{
    std::vector<json> ends;
    for (const json& line : lines) {
        if (line.at("outcome") != "started")
            ends.push_back(line);
    }
    return ends;
}

std::map<std::string, std::string> OutcomeByShop(const std::vector<json>& lines)
{
    std::map<std::string, std::string> outcomes;
    for (const json& line : EndLines(lines))
        outcomes[line.at("shop").get<std::string>()] = line.at("outcome").get<std::string>();
    return outcomes;
}

std::set<std::string> TriggersInNamedBackups(const std::vector<json>& lines, const std::string& shop,
                                             const std::filesystem::path& folder)
{
    std::set<std::string> held;
    for (const json& line : lines) {
        if (line.at("shop") != shop || line.at("command") != "run" || line.at("backup").is_null())
            continue;
        const std::filesystem::path path = folder / line.at("backup").get<std::string>();
        if (!std::filesystem::exists(path))
            continue;
        for (const BackupItem& item : ReadBackup(path.string()).items)
            held.insert(item.trigger);
    }
    return held;
}
