#include "cli/Fleet.h"

#include "cli/BackupScript.h"
#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/CommandControl.h"
#include "cli/Commands.h"
#include "cli/FleetTargets.h"
#include "cli/ShopResult.h"
#include "cli/UtcTime.h"
#include "cli/Watchdog.h"
#include "cli/WritableFolder.h"
#include "platform/DurableFile.h"
#include "platform/FailureTexts.h"
#include "platform/Folder.h"
#include "platform/Interrupt.h"
#include "platform/Terminal.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void Print(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// One shop while it runs: shared by its thread and the fleet, which may give
// up on it (a statement that cannot be cancelled) and go on without it.
struct ShopRun {
    std::string shop;
    CommandLine line;
    CommandControl control;
    Clock::time_point started = Clock::now();
};

// What the fleet's threads share. Held by every shop's thread as well, so
// that a thread the fleet gave up on finds it still there when it returns.
class FleetState {
public:
    FleetState(std::size_t shops, std::optional<platform::DurableFile> report)
        : total_(shops), report_(std::move(report))
    {
    }

    // Blocks until fewer than `parallel` shops run, or until an interrupt.
    bool WaitForSlot(int parallel)
    {
        std::unique_lock lock(mutex_);
        while (static_cast<int>(running_.size()) >= parallel) {
            if (platform::InterruptRequested())
                return false;
            changed_.wait_for(lock, std::chrono::milliseconds(200));
        }
        return !platform::InterruptRequested();
    }

    void Started(const std::shared_ptr<ShopRun>& run)
    {
        const std::lock_guard lock(mutex_);
        running_.push_back(run);
    }

    // A shop's result, once: the report line is on the disk before the shop
    // counts as finished.
    void Finished(const std::shared_ptr<ShopRun>& run, const ShopResult& result)
    {
        const std::lock_guard lock(mutex_);
        const auto found = std::find(running_.begin(), running_.end(), run);
        if (found == running_.end())
            return;  // given up on already
        running_.erase(found);
        Record(result);
    }

    // Gives up on a shop whose statement cannot be cancelled: it is reported
    // as failed now, and its thread left to return whenever it does.
    void GiveUp(const std::shared_ptr<ShopRun>& run, const ShopResult& result)
    {
        const std::lock_guard lock(mutex_);
        const auto found = std::find(running_.begin(), running_.end(), run);
        if (found == running_.end())
            return;
        running_.erase(found);
        ++abandoned_;
        Record(result);
    }

    // Every shop that runs is asked to stop, its statement cancelled.
    void StopAll()
    {
        const std::lock_guard lock(mutex_);
        for (const std::shared_ptr<ShopRun>& run : running_) {
            run->control.RequestStop(CommandControl::StopCause::Interrupted);
            run->control.CancelStatement();
        }
    }

    // Waits up to `wait` for a change; true when no shop runs any more.
    bool AllFinished(std::chrono::milliseconds wait)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, wait, [this] { return running_.empty(); });
        return running_.empty();
    }

    // "[12/50 shops] 2 failed; slowest: SHOP7, 41 s"
    std::string ProgressLine()
    {
        const std::lock_guard lock(mutex_);
        std::string line = "[" + std::to_string(results_.size()) + "/" + std::to_string(total_) + " shops] " +
                           std::to_string(failures_) + " failed";
        const auto slowest = std::min_element(running_.begin(), running_.end(),
                                              [](const auto& a, const auto& b) { return a->started < b->started; });
        if (slowest != running_.end())
            line += "; slowest: " + (*slowest)->shop + ", " +
                    std::to_string(
                        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - (*slowest)->started).count()) +
                    " s";
        return line;
    }

    std::vector<ShopResult> Results()
    {
        const std::lock_guard lock(mutex_);
        return results_;
    }
    std::size_t Abandoned()
    {
        const std::lock_guard lock(mutex_);
        return abandoned_;
    }
    std::optional<std::string> ReportFailure()
    {
        const std::lock_guard lock(mutex_);
        return reportFailure_;
    }

private:
    void Record(const ShopResult& result)
    {
        results_.push_back(result);
        if (result.outcome != ShopOutcome::Done && result.outcome != ShopOutcome::NothingToDo)
            ++failures_;
        if (report_ && !reportFailure_) {
            try {
                report_->Append(ShopJsonLine(result));
            } catch (const std::system_error& failure) {
                reportFailure_ = failure.code().message();
            }
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    const std::size_t total_;
    std::optional<platform::DurableFile> report_;
    std::optional<std::string> reportFailure_;
    std::vector<std::shared_ptr<ShopRun>> running_;
    std::vector<ShopResult> results_;
    std::size_t failures_ = 0;
    std::size_t abandoned_ = 0;
};

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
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
            result.failure = FormatText(CliTexts::kShopStuck, std::to_string(run->control.LimitSeconds()));
            result.seconds = SecondsSince(run->started);
            state->GiveUp(run, result);
        });
        report = PerformCommand(run->line, false, run->control);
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

std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// A row per shop in the targets file's order, then the totals.
std::string SummaryText(const std::vector<std::string>& shops, const std::map<std::string, ShopResult>& results,
                        const std::set<std::string>& skipped, Command command, const std::optional<std::string>& report)
{
    std::size_t width = 4;
    for (const std::string& shop : shops)
        width = std::max(width, shop.size());
    std::string text = Padded("Shop", width) + "  " + Padded("Outcome", 14) + "  Present  " +
                       (command == Command::Plan ? "Would drop" : "Dropped   ") + "  Seconds\n";
    std::map<std::string, std::size_t> totals;
    for (const std::string& shop : shops) {
        if (skipped.contains(shop)) {
            text += Padded(shop, width) + "  " + Padded("done before", 14) + "\n";
            ++totals["done before"];
            continue;
        }
        const auto found = results.find(shop);
        if (found == results.end()) {
            text += Padded(shop, width) + "  " + Padded("not started", 14) + "\n";
            ++totals["not started"];
            continue;
        }
        const ShopResult& result = found->second;
        char figures[64];
        std::snprintf(figures, sizeof figures, "  %7zu  %10zu  %7.1f", result.present, result.changed, result.seconds);
        const std::string outcome(ShopOutcomeText(result.outcome));
        text += Padded(shop, width) + "  " + Padded(outcome, 14) + figures;
        if (result.failure)
            text += "  " + FirstLine(*result.failure);
        text += "\n";
        ++totals[outcome];
    }
    text += std::to_string(shops.size()) + " shops";
    for (const char* kind :
         {"done", "nothing to do", "done before", "failed", "unreachable", "refused", "not started"}) {
        if (totals[kind] != 0)
            text += ", " + std::to_string(totals[kind]) + " " + kind;
    }
    text += ".\n";
    if (report)
        text += "Report: " + *report + "\n";
    return text;
}

}  // namespace

int RunFleet(const CommandLine& line)
{
    std::vector<std::string> shops;
    std::set<std::string> skipped;
    std::optional<platform::DurableFile> reportFile;
    const std::string backupFolder = line.backupFolder.value_or(".");
    try {
        shops = ReadFleetTargets(line.targetsFile, line.only);
        if (line.fleetCommand == Command::Run && !line.noBackup)
            CheckBackupFolder(backupFolder);
        if (line.resumeFile)
            skipped = FinishedShops(ReadWhole(*line.resumeFile), line.fleetCommand);
        if (line.reportFile) {
            try {
                reportFile.emplace(platform::DurableFile::OpenForAppend(*line.reportFile));
            } catch (const std::system_error& failure) {
                throw EUsageError(FormatText(CliTexts::kReportUnwritable, *line.reportFile, failure.code().message()));
            }
        }
    } catch (const EUsageError& failure) {
        Print(stderr, failure.Message() + "\n" + std::string(CliTexts::kUsageHint) + "\n");
        return static_cast<int>(CommandOutcome::UsageError);
    }

    platform::CatchInterrupts();
    const bool terminal = platform::IsTerminal(platform::StandardStream::Error);
    const std::string started = UtcNow();
    const auto state = std::make_shared<FleetState>(shops.size() - skipped.size(), std::move(reportFile));
    for (const std::string& shop : shops) {
        if (skipped.contains(shop))
            continue;
        if (!state->WaitForSlot(line.parallel))
            break;
        auto run = std::make_shared<ShopRun>();
        run->shop = shop;
        run->line = ShopLine(line, shop, backupFolder, started);
        state->Started(run);
        std::thread(RunShop, state, run, line.shopTimeoutSeconds).detach();
        if (terminal)
            Print(stderr, "\r" + state->ProgressLine() + "\x1b[K");
    }
    bool stopping = false;
    while (!state->AllFinished(std::chrono::milliseconds(terminal ? 1000 : 200))) {
        if (!stopping && platform::InterruptRequested()) {
            state->StopAll();
            stopping = true;
        }
        if (terminal)
            Print(stderr, "\r" + state->ProgressLine() + "\x1b[K");
    }
    if (terminal)
        Print(stderr, "\r\x1b[K");

    std::map<std::string, ShopResult> byShop;
    bool allDone = true;
    for (const ShopResult& result : state->Results()) {
        byShop[result.shop] = result;
        allDone = allDone && (result.outcome == ShopOutcome::Done || result.outcome == ShopOutcome::NothingToDo);
    }
    allDone = allDone && byShop.size() + skipped.size() == shops.size();
    if (line.json) {
        std::string lines;
        for (const std::string& shop : shops) {
            if (byShop.contains(shop))
                lines += ShopJsonLine(byShop.at(shop));
        }
        Print(stdout, lines);
    } else {
        Print(stdout, SummaryText(shops, byShop, skipped, line.fleetCommand, line.reportFile));
    }
    if (const std::optional<std::string> failure = state->ReportFailure()) {
        Print(stderr, FormatText(CliTexts::kReportUnwritable, *line.reportFile, *failure) + "\n");
        allDone = false;
    }
    const int code = static_cast<int>(allDone ? CommandOutcome::Done : CommandOutcome::Failed);
    // A shop given up on still has a thread waiting in the client library;
    // the process cannot end in order around it.
    if (state->Abandoned() != 0)
        std::_Exit(code);
    return code;
}
