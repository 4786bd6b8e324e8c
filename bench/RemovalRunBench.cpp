// How long the removal run takes against a real embedded database made from
// the point-of-sale template: the first connect, a run that drops all 108
// listed triggers, and a run that finds none of them. Prints medians over a
// few rounds and the ratios between them; it asserts nothing.
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "removal/TriggerRemoval.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/IniFiles.h"
#include "tests/fixtures/TestDatabase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main()
{
    constexpr int kRounds = 7;
    std::vector<double> connect, dropAll, probeOnly;

    for (int round = 0; round < kRounds; ++round) {
        TestDatabase database;
        IniFiles files(ConnectionSection(database.Path()).Text(), DriverSection());
        TSQLConnection connection;
        TSQLQuery query(connection);
        TriggerRemoval removal(query);

        auto start = Clock::now();
        connection.Open();
        connect.push_back(MillisecondsSince(start));

        start = Clock::now();
        removal.RemoveListedTriggers();
        dropAll.push_back(MillisecondsSince(start));

        start = Clock::now();
        removal.RemoveListedTriggers();
        probeOnly.push_back(MillisecondsSince(start));
    }

    const double connectMs = Median(connect);
    const double dropAllMs = Median(dropAll);
    const double probeOnlyMs = Median(probeOnly);
    std::printf("embedded Firebird, median of %d rounds\n", kRounds);
    std::printf("first connect                      %8.2f ms\n", connectMs);
    std::printf("run, all 108 present (216 stmts)   %8.2f ms  (%.0f us per statement)\n", dropAllMs,
                1000 * dropAllMs / 216);
    std::printf("run, none present (108 probes)     %8.2f ms  (%.0f us per probe)\n", probeOnlyMs,
                1000 * probeOnlyMs / 108);
    std::printf("ratio all-present / none-present   %8.2f\n", dropAllMs / probeOnlyMs);
    std::printf("ratio first connect / probe-only   %8.2f\n", connectMs / probeOnlyMs);
    return 0;
}
