/*
 * Runs emptytrigger-cli fleet from a temporary folder and reads back what it left there. A test
 * writes the targets file, then passes the result of Arguments to Run, or to Start and
 * WaitForRecords; its relative names hold because the program is started in Folder(). The other
 * readers work on the parsed lines of ReportLines, and a key they need that a line lacks throws.
 */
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
            // Not fatal: the test is marked failed, but the lines after this one are still read.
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
    // A later line overwrites an earlier one: a shop that failed and was then resumed to "done"
    // maps to "done".
    for (const json& line : EndLines(lines))
        outcomes[line.at("shop").get<std::string>()] = line.at("outcome").get<std::string>();
    return outcomes;
}

std::set<std::string> TriggersInNamedBackups(const std::vector<json>& lines, const std::string& shop,
                                             const std::filesystem::path& folder)
{
    std::set<std::string> held;
    for (const json& line : lines) {
        // Started lines count too, since a shop whose fleet was killed may have no other line
        // naming its backup.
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

FleetFolder::FleetFolder() : files_("", RecordingDrivers())
{
    std::filesystem::create_directories(Folder() / "backups");
}

void FleetFolder::WriteTargetsFile(const std::string& targets) const
{
    WriteFile(Folder() / "shops.ini", targets);
}

std::vector<std::string> FleetFolder::Arguments(const std::string& command, const std::vector<std::string>& more) const
{
    // For a command other than run, the report's name stays last before `more`; tests replace it
    // by its position.
    std::vector<std::string> arguments = {"fleet",      command, "--targets", "shops.ini",
                                          "--parallel", "1",     "--report",  "fleet.jsonl"};
    if (command == "run")
        arguments.insert(arguments.end(), {"--backup-dir", "backups"});
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

EnvironmentChanges FleetFolder::Environment(const EnvironmentChanges& extra) const
{
    return ProgramEnvironment(LogPath(), files_, extra);
}

CliResult FleetFolder::Run(const std::vector<std::string>& arguments, const EnvironmentChanges& extra) const
{
    // Without this, records of an earlier program could pass for this one's.
    std::filesystem::remove(LogPath());
    return RunCli(arguments, Folder(), Environment(extra));
}

std::unique_ptr<CliProcess> FleetFolder::Start(const std::vector<std::string>& arguments,
                                               const EnvironmentChanges& extra) const
{
    std::filesystem::remove(LogPath());
    return std::make_unique<CliProcess>(arguments, Folder(), Environment(extra));
}

bool FleetFolder::WaitForRecords(CliProcess& program, const RecordsCondition& condition) const
{
    // The :: is needed: the member's own name hides the free function.
    return ::WaitForRecords(program, LogPath(), condition);
}

std::vector<std::string> OnlyShops(const std::vector<std::string>& shops)
{
    // An empty list means no --only at all; {"A", "B"} gives --only A,B.
    if (shops.empty())
        return {};
    std::string names;
    for (const std::string& shop : shops)
        names += (names.empty() ? "" : ",") + shop;
    return {"--only", names};
}
