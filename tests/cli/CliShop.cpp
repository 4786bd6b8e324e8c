/*
 * Sets up the files and environment in which a test runs the command-line program against one
 * database, and reads back what the run left. The constructor writes the definition files; Run and
 * Start clear the statement log and start the program in the shop's folder; Records, Statements
 * and Backups then look at the log and that folder. Log and output files have fixed names, so a
 * shop serves one program at a time. The functions at the end turn a JSON report into values that
 * a test can compare.
 */
#include "tests/cli/CliShop.h"

#include "removal/RemovalList.h"
#include "tests/support/ProfileLibrary.h"
#include "tests/support/StatementLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

std::filesystem::path LogPath(const TempDirectory& folder)
{
    return folder.Path() / "statements.log";
}

}  // namespace

bool WaitForRecords(CliProcess& program, const std::filesystem::path& log, const RecordsCondition& condition)
{
    for (;;) {
        // Asked first: a program found ended has all of its records in the
        // read that follows.
        const bool running = program.Running();
        const std::optional<std::vector<std::string>> records = ReadWholeRecords(log);
        if (records && condition(*records))
            return true;
        // The read above came after the program was found ended, so another look would find
        // nothing new.
        if (!running)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string RecordingDrivers()
{
    return DriverSection("libdbexpint.so", "librecordingclient.so");
}

void UseProfile(CliShop& shop, const ClientProfile& profile)
{
    shop.Files().WriteDrivers(DriverSection("libdbexpint.so", ProfileLibraryName(profile)));
}

void UseProfile(CliShop& shop, int profile)
{
    // The number must be one that ClientProfileNumbered knows, since its result is dereferenced at
    // once.
    UseProfile(shop, *ClientProfileNumbered(profile));
}

std::function<void(ConnectionSection&)> OwnerLogin(const ServerSettings& settings)
{
    // Both strings are copied into the lambda, so the edit still works when `settings` is gone.
    return [owner = settings.owner, password = settings.ownerPassword](ConnectionSection& section) {
        section.Set("User_Name", owner).Set("Password", password);
    };
}

CliShop::CliShop(const std::string& database, const std::function<void(ConnectionSection&)>& edit)
    : files_(ConnectionSection(database).Text(), RecordingDrivers())
{
    // files_ already holds the plain definition; an edit starts from a fresh section for the same
    // database, and its text replaces that definition.
    if (edit) {
        ConnectionSection section(database);
        edit(section);
        files_.WriteConnections(section.Text());
    }
}

EnvironmentChanges ProgramEnvironment(const std::filesystem::path& log, const IniFiles& files,
                                      const EnvironmentChanges& extra)
{
    // The nullopt keeps a password in the test's own environment from reaching the program.
    EnvironmentChanges environment = {{"EMPTYTRIGGER_STATEMENT_LOG", log.string()},
                                      {"EMPTYTRIGGER_REGISTRY", files.RegistryPath()},
                                      {"EMPTYTRIGGER_PASSWORD", std::nullopt}};
    // Assignment lets `extra` win: a test that passes EMPTYTRIGGER_PASSWORD replaces the nullopt
    // above, where insert would keep it.
    for (const auto& [name, value] : extra)
        environment[name] = value;
    return environment;
}

EnvironmentChanges CliShop::OwnLockFiles() const
{
    return {{"FIREBIRD_LOCK", lockFolder_.Path().string()}};
}

CliResult CliShop::Run(const std::vector<std::string>& arguments, EnvironmentChanges changes) const
{
    // Records of an earlier run must not be taken for this one's; when there is no log yet, remove
    // just returns false.
    std::filesystem::remove(LogPath(logFolder_));
    return RunCli(arguments, Folder(), ProgramEnvironment(LogPath(logFolder_), files_, changes));
}

// The shop must outlive the returned process, whose working folder, log and output files lie in
// the shop's temporary folders.
std::unique_ptr<CliProcess> CliShop::Start(const std::vector<std::string>& arguments, bool terminal,
                                           EnvironmentChanges changes) const
{
    std::filesystem::remove(LogPath(logFolder_));
    return std::make_unique<CliProcess>(arguments, Folder(), ProgramEnvironment(LogPath(logFolder_), files_, changes),
                                        terminal);
}

std::vector<std::string> CliShop::Records() const
{
    return ReadStatementLog(LogPath(logFolder_));
}

bool CliShop::WaitForRecords(CliProcess& program, const RecordsCondition& condition) const
{
    // The leading :: is needed because the member of the same name hides the free function.
    return ::WaitForRecords(program, LogPath(logFolder_), condition);
}

std::vector<std::string> CliShop::Statements() const
{
    return PreparedStatements(Records());
}

std::vector<std::filesystem::path> CliShop::Backups() const
{
    std::vector<std::filesystem::path> backups;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        // Goes by the extension alone, so a .sql file that a test wrote itself counts too.
        if (entry.path().extension() == ".sql")
            backups.push_back(entry.path());
    }
    std::sort(backups.begin(), backups.end());
    return backups;
}

nlohmann::json ParsedReport(const CliResult& result)
{
    try {
        return nlohmann::json::parse(result.out);
    } catch (const nlohmann::json::exception& failure) {
        // ADD_FAILURE records the failure but lets the test go on, so a null value is returned; a
        // later at() on it throws.
        ADD_FAILURE() << "stdout is not one JSON document: " << failure.what() << "\n" << result.out;
        return nlohmann::json();
    }
}

std::pair<std::string, std::string> FindingOf(const nlohmann::json& report, const std::string& item)
{
    // The first finding with this item wins; a report without "findings" makes at() throw instead
    // of passing for one that lacks the item.
    for (const nlohmann::json& finding : report.at("findings")) {
        if (finding.at("item") == item)
            return {finding.at("mark").get<std::string>(), finding.at("text").get<std::string>()};
    }
    return {};
}

std::vector<std::string> ReportEntries(const nlohmann::json& report)
{
    std::vector<std::string> entries;
    for (const nlohmann::json& entry : report.at("entries"))
        entries.push_back(entry.at("table").get<std::string>() + " " + entry.at("trigger").get<std::string>() + " " +
                          entry.at("result").get<std::string>());
    return entries;
}

// Must build its lines just as ReportEntries does, or comparing the two fails: for "dropped" the
// first is "REC_MASTER REC_MASTERTRIGGER2 dropped".
std::vector<std::string> ListedWithResult(const std::string& result)
{
    std::vector<std::string> entries;
    for (const RemovalEntry& entry : kRemovalList)
        entries.push_back(std::string(entry.table) + " " + std::string(entry.trigger) + " " + result);
    return entries;
}
