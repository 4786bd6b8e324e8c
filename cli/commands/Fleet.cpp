// fleet plan|run|restore|check: the command for every shop of a targets
// file, several at a time, each on a connection of its own. One shop's
// failure never stops or changes another's. Prints a summary (a table, or
// JSON Lines) and returns the exit code: 0 when every shop is done, had
// nothing to do or was done before, 1 otherwise, 2 for a targets file or
// option that cannot be used (nothing runs then).
//
// With a report, a shop that changes its database starts only once a line
// naming it, and the backup its run will write, is on the disk: whenever the
// fleet dies, every trigger a shop dropped is in a backup that a line of the
// report names for that shop, and fleet restore finds it there.
#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/CommandRunner.h"
#include "cli/CommandTable.h"
#include "cli/UtcTime.h"
#include "cli/Watchdog.h"
#include "cli/WritableFolder.h"
#include "cli/backup/BackupFormat.h"
#include "cli/commands/Commands.h"
#include "cli/fleet/FleetReport.h"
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

// How often the progress line is brought up to date, and, without one, how
// soon an interrupt is seen while the fleet waits.
constexpr std::chrono::milliseconds kProgressTick{1000};
constexpr std::chrono::milliseconds kInterruptTick{200};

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

// The command line of one shop: the fleet's, whose per-shop options are
// the shop command's own, with its section of the targets file, as it was
// read and checked, as its connection definition. Copying the whole line
// forgets no per-shop option; the options a fleet refuses (--connection,
// --backup, ...) are unset in it, and what is the fleet's alone (--targets,
// --report, --json, ...) no shop's command reads.
CommandLine ShopLine(const CommandLine& fleet, const FleetShop& shop, const std::string& backupFolder,
                     const std::string& started)
{
    CommandLine line = fleet;
    line.command = fleet.fleetCommand;
    // Named for check, which says where the definition came from.
    line.connectionsFile = fleet.targetsFile;
    line.connectionLines = shop.lines;
    line.connectionName = shop.name;
    line.passwordVariables = ShopPasswordVariables(shop.name);
    if (line.command == Command::Run && !line.noBackup)
        line.backupFile = ShopBackupPath(backupFolder, shop.name, started);
    return line;
}

ShopResult ResultOfShop(const ShopRun& run)
{
    ShopResult result;
    result.shop = run.shop.name;
    result.command = run.line.command;
    result.database = run.shop.database;
    return result;
}

// What the shop had come to when the fleet gave up on it, read while its
// thread waits in the call that does not come back: a change under way
// then may or may not have taken effect, and its backup holds whatever
// went.
ShopResult GivenUpResult(ShopRun& run)
{
    ShopResult result;
    bool underWay = false;
    bool connected = false;
    run.control.WhileWorkPauses([&] {
        result = run.soFar;
        connected = run.anyFinished;
        if (run.current) {
            AddReport(result, *run.current, !run.anyFinished);
            underWay = ChangeUnderWay(*run.current);
            connected = connected || run.current->connected;
        }
    });
    result.outcome = underWay ? ShopOutcome::NotKnown : connected ? ShopOutcome::Failed : ShopOutcome::Unreachable;
    std::string failure = FormatText(CliTexts::kShopStuck,
                                     platform::Counted(static_cast<std::size_t>(run.control.LimitSeconds()), "second"));
    if (underWay)
        failure += "\n" + std::string(CliTexts::kShopChangeNotKnown);
    if (underWay && result.backup)
        failure += "\n" + FormatText(CliTexts::kShopBackupHolds, *result.backup);
    result.failure = failure;
    result.seconds = SecondsSince(run.started);
    return result;
}

// Carries out one command of the shop into `report`, which the fleet can
// read from then on, and adds it to what the shop has come to.
void PerformForShop(ShopRun& run, const CommandLine& line, Report& report)
{
    run.control.WhileWorkPauses([&] { run.current = &report; });
    PerformCommand(line, false, run.control, report);
    run.control.WhileWorkPauses([&] {
        AddReport(run.soFar, report, !run.anyFinished);
        run.anyFinished = true;
        run.current = nullptr;
    });
}

// fleet restore: the shop's backups, newest first, so that a trigger held
// by several comes back as the latest run found it (restore skips a trigger
// that is there); the first that fails ends the shop.
void RestoreShop(ShopRun& run)
{
    for (const NamedBackup& backup : run.backups) {
        if (backup.onlyAtStart && !platform::NamesAnything(backup.path)) {
            run.control.WhileWorkPauses(
                [&] { AddNote(run.soFar, FormatText(CliTexts::kBackupNeverMade, backup.path)); });
            continue;
        }
        CommandLine line = run.line;
        line.restoreFile = backup.path;
        run.control.WhileWorkPauses([&] { run.soFar.from.push_back(backup.path); });
        Report report;
        PerformForShop(run, line, report);
        if (report.failureKind)
            return;
    }
    if (!run.anyFinished)
        run.soFar.outcome = ShopOutcome::NothingToDo;
}

void RunShop(const std::shared_ptr<FleetState>& state, const std::shared_ptr<ShopRun>& run, int shopTimeout)
{
    Report report;
    {
        const Watchdog watchdog(run->control, {run->line.statementTimeoutSeconds, shopTimeout, false},
                                [&] { state->GiveUp(run, GivenUpResult(*run)); });
        if (run->line.command == Command::Restore)
            RestoreShop(*run);
        else
            PerformForShop(*run, run->line, report);
    }
    ShopResult result;
    run->control.WhileWorkPauses([&] { result = run->soFar; });
    result.seconds = SecondsSince(run->started);
    state->Finished(run, result);
}

// A folder that cannot take a file stops the fleet before any shop is
// touched, rather than every shop failing at its backup.
void CheckBackupFolder(const std::string& folder)
{
    if (const std::optional<std::string> reason = WhyNoFileCanBeWritten(folder))
        throw EUsageError(FormatText(CliTexts::kBackupFolderUnwritable, folder, *reason));
}

std::string ReadWhole(const std::string& path, TextWithSlots<2> unreadable)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EUsageError(
            FormatText(unreadable, path, platform::NamesAnything(path) ? "it cannot be opened" : "it was not found"));
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Whether the file's last byte is other than a line end: a line cut short
// by a full disk or a crash, to which the next line must not be glued.
bool EndsWithinALine(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file || file.tellg() <= 0)
        return false;
    file.seekg(-1, std::ios::end);
    char last = '\n';
    return file.get(last) && last != '\n';
}

platform::DurableFile OpenReport(const std::string& path)
{
    try {
        platform::DurableFile report = platform::DurableFile::OpenForAppend(path);
        if (EndsWithinALine(path))
            report.Append("\n");
        return report;
    } catch (const std::system_error& failure) {
        throw EUsageError(FormatText(CliTexts::kReportUnwritable, path, failure.code().message()));
    }
}

// What the fleet works through, read and checked before any shop is
// touched.
struct FleetPlan {
    std::vector<FleetShop> shops;
    std::set<std::string> doneBefore;
    // fleet restore: each shop's backups, newest first.
    std::map<std::string, std::vector<NamedBackup>> backups;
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
    if (line.fleetCommand == Command::Restore) {
        if (!line.fromFile)
            throw EUsageError(std::string(CliTexts::kFleetRestoreNeedsFrom));
        const std::vector<ReportLine> lines = ReadReportLines(ReadWhole(*line.fromFile, CliTexts::kFromUnreadable));
        for (const FleetShop& shop : plan.shops)
            plan.backups[shop.name] = BackupsOf(lines, shop);
    }
    // A report not made yet resumes nothing, so that one command line
    // serves the first fleet and every retry.
    if (line.resumeFile && platform::NamesAnything(*line.resumeFile))
        plan.doneBefore = DoneBefore(ReadReportLines(ReadWhole(*line.resumeFile, CliTexts::kResumeUnreadable)),
                                     line.fleetCommand, plan.shops);
    if (line.reportFile)
        plan.report.emplace(OpenReport(*line.reportFile));
    return plan;
}

void ShowProgress(bool terminal, FleetState& state)
{
    if (terminal)
        Print(stderr, "\r" + state.ProgressLine() + "\x1b[K");
}

// Starts every shop that was not done before, no more than --parallel at
// once, until an interrupt, or until the report cannot name a shop about to
// change its database.
void StartShops(const CommandLine& line, FleetPlan& plan, const std::shared_ptr<FleetState>& state, bool terminal)
{
    const std::string started = UtcNow();
    const bool changes = RowOf(line.fleetCommand).changesDatabase;
    for (const FleetShop& shop : plan.shops) {
        if (plan.doneBefore.contains(shop.name))
            continue;
        FleetState::Slot slot;
        while ((slot = state->WaitForSlot(line.parallel, terminal ? kProgressTick : kInterruptTick)) ==
               FleetState::Slot::Busy)
            ShowProgress(terminal, *state);
        if (slot == FleetState::Slot::Interrupted)
            return;
        auto run = std::make_shared<ShopRun>();
        run->shop = shop;
        run->line = ShopLine(line, shop, plan.backupFolder, started);
        run->backups = plan.backups[shop.name];
        run->soFar = ResultOfShop(*run);
        ShopResult planned = run->soFar;
        planned.backup = run->line.backupFile;
        for (const NamedBackup& backup : run->backups)
            planned.from.push_back(backup.path);
        // A restore with no backup to restore changes nothing.
        const bool changing = changes && (line.fleetCommand != Command::Restore || !run->backups.empty());
        if (!state->Started(run, changing ? std::optional(StartedJsonLine(planned)) : std::nullopt))
            return;
        std::thread(RunShop, state, run, line.shopTimeoutSeconds).detach();
        ShowProgress(terminal, *state);
    }
}

// Waits for the running shops; an interrupt stops them.
void WaitForShops(FleetState& state, bool terminal)
{
    bool stopping = false;
    while (!state.AllFinished(terminal ? kProgressTick : kInterruptTick)) {
        if (!stopping && platform::InterruptRequested()) {
            state.StopAll();
            stopping = true;
        }
        ShowProgress(terminal, state);
    }
    if (terminal)
        Print(stderr, "\r\x1b[K");
}

// Prints the results; true when every shop is done, had nothing to do or
// was done before.
bool PrintResults(const CommandLine& line, const FleetPlan& plan, FleetState& state)
{
    std::map<std::string, ShopResult> byShop;
    bool allDone = true;
    for (const ShopResult& result : state.Results()) {
        byShop[result.shop] = result;
        allDone = allDone && IsDone(result.outcome);
    }
    allDone = allDone && byShop.size() + plan.doneBefore.size() == plan.shops.size();
    if (line.json) {
        std::string lines;
        for (const FleetShop& shop : plan.shops) {
            if (byShop.contains(shop.name))
                lines += ShopJsonLine(byShop.at(shop.name));
        }
        Print(stdout, lines);
    } else {
        Print(stdout, SummaryText(plan.shops, byShop, plan.doneBefore, line.fleetCommand, line.reportFile));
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
    const auto state = std::make_shared<FleetState>(plan.shops.size() - plan.doneBefore.size(), std::move(plan.report));
    StartShops(line, plan, state, terminal);
    WaitForShops(*state, terminal);
    const int code = static_cast<int>(PrintResults(line, plan, *state) ? CommandOutcome::Done : CommandOutcome::Failed);
    // A shop given up on still has a thread waiting in the client library;
    // the process cannot end in order around it.
    if (state->Abandoned() != 0)
        std::_Exit(code);
    return code;
}
