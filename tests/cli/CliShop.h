#pragma once

#include "tests/cli/CliProcess.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/IniFiles.h"
#include "tests/fixtures/ServerSettings.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/support/ClientProfile.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A technician's setup for one database: the two definition files found
// through the registry as the window finds them (the [Tavlin] definition
// naming `database`, the driver by its bare name and the recording client as
// VendorLib), and a working folder in which the program runs and writes its
// backups. Every call that reaches the database client is logged.
// The statement log's records so far, for a test that waits for one.
using RecordsCondition = std::function<bool(const std::vector<std::string>& records)>;

class CliShop {
public:
    explicit CliShop(const std::string& database, const std::function<void(ConnectionSection&)>& edit = {});

    const std::filesystem::path& Folder() const { return folder_.Path(); }
    IniFiles& Files() { return files_; }

    // The program with `arguments` in the working folder, its statement log
    // emptied first.
    CliResult Run(const std::vector<std::string>& arguments, EnvironmentChanges changes = {}) const;
    // Started, for a test that watches it or kills it.
    std::unique_ptr<CliProcess> Start(const std::vector<std::string>& arguments, bool terminal = false,
                                      EnvironmentChanges changes = {}) const;
    // For a run that the test kills: the embedded engine's lock files in a
    // folder of this shop's own. A process killed while it holds one of the
    // engine's shared locks leaves it taken for ever; there, no later
    // attachment of the test's, nor a later run's, waits on it.
    EnvironmentChanges OwnLockFiles() const;

    std::vector<std::string> Records() const;
    std::vector<std::string> Statements() const;
    // Waits until the records of `program`, started here, meet `condition`;
    // false when the program ended without.
    bool WaitForRecords(CliProcess& program, const RecordsCondition& condition) const;

    // The backup files in the working folder.
    std::vector<std::filesystem::path> Backups() const;

private:
    TempDirectory folder_;
    TempDirectory logFolder_;
    TempDirectory lockFolder_;
    IniFiles files_;
};

// Waits until the records in the statement log at `log` meet `condition`,
// looking again while `program` runs, a record still half written included;
// false when the program ended and its records never met it.
bool WaitForRecords(CliProcess& program, const std::filesystem::path& log, const RecordsCondition& condition);

// The driver definitions file that names our driver and the recording client.
std::string RecordingDrivers();

// The shop with the profile's client named as VendorLib (CLIENT_PROFILE_*).
void UseProfile(CliShop& shop, const ClientProfile& profile);
void UseProfile(CliShop& shop, int profile);

// A shop's definition edit: logging in as the server's owner.
std::function<void(ConnectionSection&)> OwnerLogin(const ServerSettings& settings);

// The environment of a test's program: the statement log at `log`, the
// registry file of `files` (named here, since the test process points the
// variable at the registry of its newest files and a test may have two), no
// password but one the test gives, and `extra` over those.
EnvironmentChanges ProgramEnvironment(const std::filesystem::path& log, const IniFiles& files,
                                      const EnvironmentChanges& extra = {});

// stdout parsed as JSON; fails the test for anything else.
nlohmann::json ParsedReport(const CliResult& result);

// The finding of check's `item`: its mark and text; empty when there is none.
std::pair<std::string, std::string> FindingOf(const nlohmann::json& report, const std::string& item);

// A JSON report's entries as "<table> <trigger> <result>", in its order.
std::vector<std::string> ReportEntries(const nlohmann::json& report);

// Every listed pair as "<table> <trigger> <result>", in list order: what
// ReportEntries gives when each entry has `result`.
std::vector<std::string> ListedWithResult(const std::string& result);
