#include "cli/CommandRunner.h"

#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/CommandContext.h"
#include "cli/CommandTable.h"
#include "cli/Outcome.h"
#include "cli/Watchdog.h"
#include "platform/FailureTexts.h"
#include "platform/Interrupt.h"
#include "platform/LibraryDependencies.h"
#include "platform/LibraryFile.h"
#include "platform/Text.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

void Print(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// The text of a failed command. A library that the connection could not
// load because it is built for the other processor, or because a library
// it needs is nowhere the system looks, gets the reason (and what to do)
// instead of the bare "Unable to Load", which the technician could not act
// on: the client library, and the driver library before it.
std::string FailureText(const Exception& failure, CommandContext& context)
{
    RemovalSession* session = context.MadeSession();
    if (!session)
        return failure.Message();
    const TSQLConnection& connection = session->Connection();
    if (!connection.ClientInfo() &&
        failure.Message() == FormatText(FailureTexts::kUnableToLoad, connection.VendorLib)) {
        // Its dependencies are read from the file only where it is not built
        // for the other processor, which says all.
        if (std::optional<std::string> other = platform::OtherProcessorLibraryText(connection.VendorLib))
            return *other;
        return platform::MissingDependencyText(connection.VendorLib).value_or(failure.Message());
    }
    const std::string driver = platform::TrimmedText(connection.LibraryName);
    if (connection.DriverLibraryPath().empty() && failure.Message() == FormatText(FailureTexts::kUnableToLoad, driver))
        return platform::MissingDependencyText(driver).value_or(failure.Message());
    return failure.Message();
}

// The failure that ended the command, as its kind and its text.
void RecordFailure(CommandContext& context, std::exception_ptr thrown)
{
    Report& report = context.report;
    try {
        std::rethrow_exception(thrown);
    } catch (const ECommandFailure& failure) {
        report.failureKind = failure.Kind();
        report.failure = failure.Message();
    } catch (const EDatabaseError& failure) {
        report.failureKind = report.connected ? FailureKind::Failed : FailureKind::NotConnected;
        report.failure = FailureText(failure, context);
        if (!report.connected)
            report.connectCause = ConnectCauseOf(failure);
    } catch (const Exception& failure) {
        report.failureKind = report.connected ? FailureKind::Failed : FailureKind::NotConnected;
        report.failure = FailureText(failure, context);
    } catch (const std::exception& failure) {
        report.failureKind = FailureKind::Failed;
        report.failure = *failure.what() ? failure.what() : std::string(FailureTexts::kUnknownFailure);
    }
}

// Why the command stopped before its end, when it was asked to, with what
// it had done by then.
std::string StopText(const CommandControl& control, const Report& report)
{
    using Cause = CommandControl::StopCause;
    const std::string seconds = platform::Counted(static_cast<std::size_t>(control.LimitSeconds()), "second");
    switch (control.Cause()) {
    case Cause::StatementTimeout:
        return FormatText(CliTexts::kStatementTimedOut, seconds);
    case Cause::ConnectTimeout:
        return FormatText(CliTexts::kConnectTimedOut, seconds);
    case Cause::CommandTimeout:
        return FormatText(CliTexts::kShopTimedOut, seconds);
    case Cause::Interrupted:
    case Cause::None:
        break;
    }
    if (report.command == Command::Restore)
        return FormatText(CliTexts::kInterruptedRestore, std::to_string(report.Count(EntryResult::Restored)),
                          report.backup.value_or(""));
    const std::string dropped = std::to_string(report.Count(EntryResult::Dropped));
    if (!report.backup)
        return FormatText(CliTexts::kInterruptedRunWithoutBackup, dropped);
    return FormatText(CliTexts::kInterruptedRun, dropped, *report.backup, std::to_string(report.backupEntries));
}

// A command asked to stop fails with whatever its cancelled statement said,
// or with nothing when it stopped between statements; what the user needs
// to read is why it was stopped. A commit whose outcome nobody knows, and a
// refusal, keep their own texts, which say more.
void ExplainStop(const CommandControl& control, Report& report)
{
    if (!control.StopRequested() || !report.failureKind)
        return;
    const FailureKind kind = *report.failureKind;
    if (kind == FailureKind::Refused || kind == FailureKind::OutcomeUnknown || kind == FailureKind::BackupFailed)
        return;
    report.failureKind =
        control.Cause() == CommandControl::StopCause::Interrupted ? FailureKind::Interrupted : FailureKind::Stopped;
    report.failure = StopText(control, report);
}

// What the command prints on stdout.
std::string ReportText(const CommandLine& line, const Report& report)
{
    const CommandRow& row = RowOf(report.command);
    if (line.json)
        return row.jsonText(report);
    // A restore that read its file says what it found there, even when that
    // was no entry at all; a command that failed before it reached an entry
    // has only its failure to tell.
    const bool saysNothing =
        report.entries.empty() && report.findings.empty() && (report.command != Command::Restore || report.failure);
    return saysNothing ? std::string() : row.tableText(report);
}

}  // namespace

void PerformCommand(const CommandLine& line, bool showProgress, CommandControl& control, Report& report)
{
    const CommandControl::Working working(control);
    report.command = line.command;
    Progress progress(showProgress);
    CommandContext context(line, report, progress, control);
    try {
        if (RowOf(line.command).perform(context) == RunOutcome::Stopped)
            report.failureKind = FailureKind::Stopped;
    } catch (...) {
        RecordFailure(context, std::current_exception());
    }
    ExplainStop(control, report);
    if (report.database.empty())
        if (RemovalSession* session = context.MadeSession())
            report.database = session->Database();
}

int RunCommand(const CommandLine& line)
{
    platform::CatchInterrupts();
    CommandControl control;
    Report report;
    {
        const Watchdog watchdog(control, {line.statementTimeoutSeconds, std::nullopt, true}, [&] {
            // Nothing can end the call from here; what was done is durable
            // (each drop is committed, the backup synced before it), so the
            // program ends at once with what it did and the reason.
            control.WhileWorkPauses([&] { Print(stdout, ReportText(line, report)); });
            const std::string seconds = platform::Counted(static_cast<std::size_t>(control.LimitSeconds()), "second");
            using Cause = CommandControl::StopCause;
            Print(stderr, (control.Cause() == Cause::Interrupted      ? std::string(CliTexts::kInterruptedCannotCancel)
                           : control.Cause() == Cause::ConnectTimeout ? FormatText(CliTexts::kConnectTimedOut, seconds)
                                                                      : FormatText(CliTexts::kCannotCancel, seconds)) +
                              "\n");
            std::_Exit(static_cast<int>(CommandOutcome::Failed));
        });
        PerformCommand(line, true, control, report);
    }
    Print(stdout, ReportText(line, report));
    if (report.failure)
        Print(stderr, *report.failure + "\n");
    // The connection's own texts ("Missing DriverName property") say what
    // failed, not why; check says why.
    if (report.failureKind == FailureKind::NotConnected && line.command != Command::Check)
        Print(stderr, std::string(CliTexts::kCheckHint) + "\n");
    return static_cast<int>(OutcomeOf(report).exitCode);
}
