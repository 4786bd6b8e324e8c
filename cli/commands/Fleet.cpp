// fleet plan|run|check: the command for every shop of a targets file,
// several at a time, each on a connection of its own. One shop's failure
// never stops or changes another's. Prints a summary (a table, or JSON
// Lines) and returns the exit code: 0 when every shop is done or had nothing
// to do, 1 otherwise, 2 for a targets file or option that cannot be used
// (nothing runs then).
#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/CommandRunner.h"
#include "cli/UtcTime.h"
#include "cli/Watchdog.h"
#include "cli/WritableFolder.h"
#include "cli/backup/BackupFormat.h"
#include "cli/commands/Commands.h"
#include "cli/fleet/FleetState.h"
#include "cli/fleet/FleetSummary.h"
#include "cli/fleet/FleetTargets.h"
#include "cli/fleet/ShopResult.h"
#include "platform/DurableFile.h"
#include "platform/FailureTexts.h"
#include "platform/Folder.h"
#include "platform/Interrupt.h"
#include "platform/Terminal.h"
#include "platform/Text.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>

namespace {

void Print(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

double SecondsSince(FleetClock::time_point start)
{
    return std::chrono::duration<double>(FleetClock::now() - start).count();
}

// A shop's backup file in the fleet's folder. A fleet resumed within the
// second of the one before meets that run's file, which is never
// overwritten: the next free name is taken instead ("-2", "-3", ...). A
// file that appears after the look still refuses the shop, as for run.
std::string ShopBackupPath(const std::string& folder, const std::string& shop, const std::string& started)
{
    const std::string name = DefaultBackupName(ShopFileStem(shop), started);
    const std::string stem = folder + "/" + name.substr(0, name.size() - std::string_view(".sql").size());
    std::string path = stem + ".sql";
    for (int n = 2; platform::NamesAnything(path); ++n)
        path = stem + "-" + std::to_string(n) + ".sql";
    return path;
}

// The command line of one shop: its section of the targets file is its
// connection definition.
CommandLine ShopLine(const CommandLine& fleet, const std::string& shop, const std::string& backupFolder,
                     const std::string& started)
{
    CommandLine line;
    line.command = fleet.fleetCommand;
    line.connectionsFile = fleet.targetsFile;
    line.driversFile = fleet.driversFile;
    line.connectionName = shop;
    line.passwordVariables = {ShopPasswordVariable(shop), "EMPTYTRIGGER_PASSWORD"};
    line.noBackup = fleet.noBackup;
    line.allowUnrecoverable = fleet.allowUnrecoverable;
    line.atomic = fleet.atomic;
    line.splitMultiEvent = fleet.splitMultiEvent;
    line.statementTimeoutSeconds = fleet.statementTimeoutSeconds;
    if (line.command == Command::Run && !line.noBackup)
        line.backupFile = ShopBackupPath(backupFolder, shop, started);
    return line;
}

void RunShop(const std::shared_ptr<FleetState>& state, const std::shared_ptr<ShopRun>& run, int shopTimeout)
{
    Report report;
    {
        const Watchdog watchdog(run->control, {run->line.statementTimeoutSeconds, shopTimeout, false}, [&] {
            ShopResult result;
            result.shop = run->shop;
            result.command = run->line.command;
            result.failure =
                FormatText(CliTexts::kShopStuck,
                           platform::Counted(static_cast<std::size_t>(run->control.LimitSeconds()), "second"));
            result.seconds = SecondsSince(run->started);
            state->GiveUp(run, result);
        });
        PerformCommand(run->line, false, run->control, report);
    }
    state->Finished(run, ShopResultOf(run->shop, report, SecondsSince(run->started)));
}

// A folder that cannot take a file stops the fleet before any shop is
// touched, rather than every shop failing at its backup.
void CheckBackupFolder(const std::string& folder)
{
    if (const std::optional<std::string> reason = WhyNoFileCanBeWritten(folder))
        throw EUsageError(FormatText(CliTexts::kBackupFolderUnwritable, folder, *reason));
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EUsageError(FormatText(CliTexts::kResumeUnreadable, path, "it cannot be opened"));
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// What the fleet works through, read and checked before any shop is
// touched.
struct FleetPlan {
    std::vector<std::string> shops;
    std::set<std::string> skipped;
    std::optional<platform::DurableFile> report;
    std::string backupFolder;
};

// Throws EUsageError for a targets file, folder or report that cannot be
// used.
FleetPlan PlanFleet(const CommandLine& line)
{
    FleetPlan plan;
    plan.backupFolder = line.backupFolder.value_or(".");
    plan.shops = ReadFleetTargets(line.targetsFile, line.only);
    if (line.fleetCommand == Command::Run && !line.noBackup)
        CheckBackupFolder(plan.backupFolder);
    if (line.resumeFile)
        plan.skipped = FinishedShops(ReadWhole(*line.resumeFile), line.fleetCommand);
    if (line.reportFile) {
        try {
            plan.report.emplace(platform::DurableFile::OpenForAppend(*line.reportFile));
        } catch (const std::system_error& failure) {
            throw EUsageError(FormatText(CliTexts::kReportUnwritable, *line.reportFile, failure.code().message()));
        }
    }
    return plan;
}

void ShowProgress(bool terminal, FleetState& state)
{
    if (terminal)
        Print(stderr, "\r" + state.ProgressLine() + "\x1b[K");
}

// Starts every shop that is not skipped, no more than --parallel at once,
// until an interrupt.
void StartShops(const CommandLine& line, FleetPlan& plan, const std::shared_ptr<FleetState>& state, bool terminal)
{
    const std::string started = UtcNow();
    for (const std::string& shop : plan.shops) {
        if (plan.skipped.contains(shop))
            continue;
        if (!state->WaitForSlot(line.parallel))
            break;
        auto run = std::make_shared<ShopRun>();
        run->shop = shop;
        run->line = ShopLine(line, shop, plan.backupFolder, started);
        state->Started(run);
        std::thread(RunShop, state, run, line.shopTimeoutSeconds).detach();
        ShowProgress(terminal, *state);
    }
}

// Waits for the running shops; an interrupt stops them.
void WaitForShops(FleetState& state, bool terminal)
{
    bool stopping = false;
    while (!state.AllFinished(std::chrono::milliseconds(terminal ? 1000 : 200))) {
        if (!stopping && platform::InterruptRequested()) {
            state.StopAll();
            stopping = true;
        }
        ShowProgress(terminal, state);
    }
    if (terminal)
        Print(stderr, "\r\x1b[K");
}

// Prints the results; true when every shop is done or had nothing to do.
bool PrintResults(const CommandLine& line, const FleetPlan& plan, FleetState& state)
{
    std::map<std::string, ShopResult> byShop;
    bool allDone = true;
    for (const ShopResult& result : state.Results()) {
        byShop[result.shop] = result;
        allDone = allDone && (result.outcome == ShopOutcome::Done || result.outcome == ShopOutcome::NothingToDo);
    }
    allDone = allDone && byShop.size() + plan.skipped.size() == plan.shops.size();
    if (line.json) {
        std::string lines;
        for (const std::string& shop : plan.shops) {
            if (byShop.contains(shop))
                lines += ShopJsonLine(byShop.at(shop));
        }
        Print(stdout, lines);
    } else {
        Print(stdout, SummaryText(plan.shops, byShop, plan.skipped, line.fleetCommand, line.reportFile));
    }
    if (const std::optional<std::string> failure = state.ReportFailure()) {
        Print(stderr, FormatText(CliTexts::kReportUnwritable, *line.reportFile, *failure) + "\n");
        allDone = false;
    }
    return allDone;
}

}  // namespace

int RunFleet(const CommandLine& line)
{
    std::optional<FleetPlan> planned;
    try {
        planned.emplace(PlanFleet(line));
    } catch (const EUsageError& failure) {
        Print(stderr, failure.Message() + "\n" + std::string(CliTexts::kUsageHint) + "\n");
        return static_cast<int>(CommandOutcome::UsageError);
    }
    FleetPlan& plan = *planned;
    platform::CatchInterrupts();
    const bool terminal = platform::IsTerminal(platform::StandardStream::Error);
    const auto state = std::make_shared<FleetState>(plan.shops.size() - plan.skipped.size(), std::move(plan.report));
    StartShops(line, plan, state, terminal);
    WaitForShops(*state, terminal);
    const int code = static_cast<int>(PrintResults(line, plan, *state) ? CommandOutcome::Done : CommandOutcome::Failed);
    // A shop given up on still has a thread waiting in the client library;
    // the process cannot end in order around it.
    if (state->Abandoned() != 0)
        std::_Exit(code);
    return code;
}
