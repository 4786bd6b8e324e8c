#include "tests/db/ShopFixture.h"

#include <algorithm>
#include <ostream>

Shop::Shop(const std::string& database, const std::function<void(IniFiles&)>& beforeStart)
    : log_(logDirectory_.Path() / "statements.log"),
      files_(ConnectionSection(database).Text(), RecordingDriverSection())
{
    if (beforeStart)
        beforeStart(files_);
    connection_.emplace();
    query_.emplace(*connection_);
    removal_.emplace(*query_);
}

void Shop::Shutdown()
{
    removal_.reset();
    query_.reset();
    connection_.reset();
}

int Shop::CountRecords(const std::string& prefix) const
{
    const auto records = Records();
    return static_cast<int>(std::count_if(records.begin(), records.end(),
                                          [&](const std::string& record) { return record.rfind(prefix, 0) == 0; }));
}

std::string RecordingDriverSection()
{
    // Both by bare name: neither is where the system looks for libraries,
    // so only the lookup beside the program finds them.
    return DriverSection("libdbexpint.so", "librecordingclient.so");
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
