#include "tests/db/ShopFixture.h"

#include "removal/RemovalList.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

Shop::Shop(const std::string& database, const std::function<void(IniFiles&)>& beforeStart)
    : log_(logDirectory_.Path() / "statements.log"),
      files_(ConnectionSection(database).Text(), RecordingDriverSection())
{
    // The hook edits the files before the connection object exists, so the connection cannot have
    // read the earlier contents.
    if (beforeStart)
        beforeStart(files_);
    connection_.emplace();
    query_.emplace(*connection_);
    removal_.emplace(*query_);
}

void Shop::Shutdown()
{
    // Users go before what they use: the removal step refers to the query and the query to the
    // connection. An open result is thus committed before the detach. The log stays readable
    // afterwards, but the three objects are gone.
    removal_.reset();
    query_.reset();
    connection_.reset();
}

int Shop::CountRecords(const std::string& prefix) const
{
    const auto records = Records();
    // Matches only at the start of a record, so "PREPARE SELEC" also counts a record beginning
    // "PREPARE SELECT".
    return static_cast<int>(std::count_if(records.begin(), records.end(),
                                          [&](const std::string& record) { return record.rfind(prefix, 0) == 0; }));
}

std::string RecordingDriverSection()
{
    // Both by bare name: neither is where the system looks for libraries,
    // so only the lookup beside the program finds them.
    return DriverSection("libdbexpint.so", "librecordingclient.so");
}

std::function<void(IniFiles&)> LoginTo(const std::string& database, const std::string& user,
                                       const std::string& password)
{
    // Captures copies, since the returned function runs after the caller's arguments may be gone.
    return [=](IniFiles& files) {
        files.WriteConnections(ConnectionSection(database).Set("User_Name", user).Set("Password", password).Text());
    };
}

std::ostream& operator<<(std::ostream& out, const Failure& failure)
{
    return out << failure.className << ": \"" << failure.text << "\"";
}

std::string ProbeText(const std::string& table, const std::string& trigger)
{
    // clang-format off
    return "SELECT * FROM RDB$TRIGGERS \r\n"
           " WHERE RDB$RELATION_NAME = '" + table + "'\r\n"
           " AND RDB$TRIGGER_NAME = '" + trigger + "'\r\n";
    // clang-format on
}

std::string DropText(const std::string& trigger)
{
    return "DROP TRIGGER " + trigger + "\r\n";
}

std::vector<std::string> ProbesAndDrops()
{
    std::vector<std::string> statements;
    for (const RemovalEntry& entry : kRemovalList) {
        statements.push_back(ProbeText(std::string(entry.table), std::string(entry.trigger)));
        statements.push_back(DropText(std::string(entry.trigger)));
    }
    return statements;
}

TriggerTables TriggersFromEntry(std::size_t entry)
{
    TriggerTables triggers = TestDatabase::SurvivingTriggers();
    // Entries count from 1: 11 starts at index 10, leaving out the first ten, and 1 keeps the
    // whole list.
    for (std::size_t i = entry - 1; i < kRemovalList.size(); ++i)
        triggers.emplace(kRemovalList[i].trigger, kRemovalList[i].table);
    return triggers;
}

EDatabaseError OpenFailure(Shop& shop)
{
    try {
        shop.Connection().Open();
    } catch (const EDatabaseError& failure) {
        return failure;
    }
    ADD_FAILURE() << "the connection opened";
    return EDatabaseError("");
}
