#pragma once

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "platform/Exception.h"
#include "removal/TriggerRemoval.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/FirebirdAttachment.h"
#include "tests/fixtures/IniFiles.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/support/StatementLog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The window's connection and query, set up the way an installation sets
// them up: definition files found through the registry, the driver library
// by its bare name beside the program, and the recording client library as
// "VendorLib", so that every call reaching the database client is logged.
//
// The definition files are written before the connection is created, since
// the connection fixes its definitions file's place when it is created.
class Shop {
public:
    // `beforeStart` may change the files before the connection is created.
    explicit Shop(const std::string& database, const std::function<void(IniFiles&)>& beforeStart = {});

    IniFiles& Files() { return files_; }
    TSQLConnection& Connection() { return *connection_; }
    TSQLQuery& Query() { return *query_; }
    // The probe, the drop step and the run, over Query().
    TriggerRemoval& Removal() { return *removal_; }

    // Destroys the query, then the connection, as the window's shutdown does.
    void Shutdown();

    std::vector<std::string> Records() const { return log_.Records(); }
    std::vector<std::string> Statements() const { return PreparedStatements(log_.Records()); }
    int CountRecords(const std::string& prefix) const;

private:
    TempDirectory logDirectory_;
    ScopedStatementLog log_;
    IniFiles files_;
    std::optional<TSQLConnection> connection_;
    std::optional<TSQLQuery> query_;
    std::optional<TriggerRemoval> removal_;
};

// The driver definitions file naming our driver and the recording client.
std::string RecordingDriverSection();

// A change to the definition files, for Shop's `beforeStart`: the
// connection names `database` and logs in as `user` with `password`.
std::function<void(IniFiles&)> LoginTo(const std::string& database, const std::string& user,
                                       const std::string& password);

// The failure of opening the shop's connection, which a test expects to
// fail (one that opens is a test failure).
EDatabaseError OpenFailure(Shop& shop);

// What an exception carried: its class and its text.
struct Failure {
    std::string className;
    std::string text;
    bool operator==(const Failure&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Failure& failure);

// Runs `action` and returns the failure it raised, or nullopt.
template <typename Action>
std::optional<Failure> FailureOf(Action&& action);

// The statement texts the probe and the drop step send.
std::string ProbeText(const std::string& table, const std::string& trigger);
std::string DropText(const std::string& trigger);

// The statements of a run over a database that holds every listed trigger:
// probe, drop, probe, drop, ... in list order.
std::vector<std::string> ProbesAndDrops();

// What the template's database holds once the entries before `entry` (the
// list's numbering, from 1) have been dropped: the rest of the listed
// triggers and the ones the run leaves alone. 109 for all dropped.
TriggerTables TriggersFromEntry(std::size_t entry);

template <typename Action>
std::optional<Failure> FailureOf(Action&& action)
{
    try {
        action();
    } catch (const Exception& failure) {
        return Failure{failure.ClassName(), failure.Message()};
    }
    return std::nullopt;
}
