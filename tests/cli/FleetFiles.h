#pragma once

#include "tests/cli/CliShop.h"
#include "tests/fixtures/FirebirdAttachment.h"
#include "tests/fixtures/TempDirectory.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Reading what a fleet leaves: its report, and the backups that its lines
// name for a shop.

// Every line of the report, each parsed; a line that is not JSON fails the
// test.
std::vector<nlohmann::json> ReportLines(const std::filesystem::path& report);

// The lines a shop ended with, leaving out those written as shops started.
std::vector<nlohmann::json> EndLines(const std::vector<nlohmann::json>& lines);

// Each shop's outcome, as its last end line says it.
std::map<std::string, std::string> OutcomeByShop(const std::vector<nlohmann::json>& lines);

// The triggers held by every backup that a `run` line of the report names
// for `shop` (paths as the fleet wrote them, from `folder`), those named but
// never made left out.
std::set<std::string> TriggersInNamedBackups(const std::vector<nlohmann::json>& lines, const std::string& shop,
                                             const std::filesystem::path& folder);

// A fleet's folder, from which a test runs emptytrigger-cli fleet: the
// targets file shops.ini, the report fleet.jsonl and the backups folder,
// with the program's statement log and definition files beside.
class FleetFolder {
public:
    FleetFolder();

    std::filesystem::path Folder() const { return folder_.Path(); }
    std::filesystem::path Report() const { return folder_.Path() / "fleet.jsonl"; }
    std::filesystem::path LogPath() const { return logFolder_.Path() / "statements.log"; }
    void WriteTargetsFile(const std::string& targets) const;

    // fleet `command` over every shop, one at a time, with the report (and
    // for run the backup folder), then `more`.
    std::vector<std::string> Arguments(const std::string& command, const std::vector<std::string>& more = {}) const;

    EnvironmentChanges Environment(const EnvironmentChanges& extra = {}) const;
    CliResult Run(const std::vector<std::string>& arguments, const EnvironmentChanges& extra = {}) const;
    std::unique_ptr<CliProcess> Start(const std::vector<std::string>& arguments,
                                      const EnvironmentChanges& extra = {}) const;
    // Waits until the records of `program`, started here, meet `condition`;
    // false when the program ended without.
    bool WaitForRecords(CliProcess& program, const RecordsCondition& condition) const;

private:
    TempDirectory folder_;
    TempDirectory logFolder_;
    IniFiles files_;
};

// --only with `shops`; nothing where there are none.
std::vector<std::string> OnlyShops(const std::vector<std::string>& shops);
