#include "cli/Commands.h"

#include "cli/AtomicRun.h"
#include "cli/BackupScript.h"
#include "cli/Check.h"
#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/CommandControl.h"
#include "cli/Fleet.h"
#include "cli/RecreationBlock.h"
#include "cli/TriggerDefinition.h"
#include "cli/UtcTime.h"
#include "cli/Watchdog.h"
#include "db/IntegerText.h"
#include "platform/FailureTexts.h"
#include "platform/Interrupt.h"
#include "platform/LibraryFile.h"
#include "platform/Terminal.h"
#include "platform/Text.h"
#include "removal/RemovalList.h"
#include "removal/RemovalSession.h"

#include <cstdlib>
#include <memory>

// The window's session, with what the command line changes of it. The
// password comes from the definition, or from the first environment variable
// of the line's that is set and not empty, never from the command line.
SessionSettings SessionSettingsOf(const CommandLine& line)
{
    SessionSettings settings;
    settings.connectionsFile = line.connectionsFile;
    settings.driversFile = line.driversFile;
    settings.connectionName = line.connectionName;
    if (line.database)
        settings.paramOverrides.push_back("Database=" + *line.database);
    for (const std::string& variable : line.passwordVariables) {
        const char* password = std::getenv(variable.c_str());
        if (password && *password) {
            settings.paramOverrides.push_back(std::string("Password=") + password);
            break;
        }
    }
    settings.readOnly = line.command == Command::Plan || line.command == Command::Check;
    return settings;
}

namespace {

// The line that shows on a terminal which entry was handled last. It goes to
// stderr, so that stdout carries only the results, and only to a terminal.
class Progress {
public:
    explicit Progress(bool shown) : shown_(shown && platform::IsTerminal(platform::StandardStream::Error)) {}
    ~Progress() { Clear(); }

    void Show(const ReportEntry& entry, std::size_t total)
    {
        if (!shown_)
            return;
        // Back to the line's start, the text, then the rest of the line erased.
        std::fprintf(stderr, "\r%s\x1b[K", ProgressText(entry, total).c_str());
        std::fflush(stderr);
        dirty_ = true;
    }
    void Clear()
    {
        if (dirty_)
            std::fputs("\r\x1b[K", stderr);
        dirty_ = false;
    }

private:
    bool shown_;
    bool dirty_ = false;
};

// A walk ended because the command was asked to stop; the control says why.
class EStopped : public Exception {
public:
    EStopped() : Exception("stopped") {}
    const char* ClassName() const noexcept override { return "EStopped"; }
};

// Runs `walk`, which handles the report's entries in order; a failure in it
// ends at the first entry not yet handled, which is marked as failed unless
// the walk marked it itself (a refusal).
template <typename Walk>
void WalkEntries(Report& report, Walk&& walk)
{
    try {
        walk();
    } catch (const EUnrecoverableTrigger&) {
        throw;
    } catch (const EStopped&) {
        throw;
    } catch (...) {
        if (ReportEntry* current = report.Current())
            current->result = EntryResult::Failed;
        throw;
    }
}

std::vector<ReportEntry> ListedEntries()
{
    std::vector<ReportEntry> entries;
    for (std::size_t i = 0; i < kRemovalList.size(); ++i)
        entries.emplace_back(i + 1, std::string(kRemovalList[i].table), std::string(kRemovalList[i].trigger));
    return entries;
}

// Marks each probed entry in the report and shows it. For a walk that
// drops, a present entry's result waits for its drop.
class ReportingObserver : public RemovalObserver {
public:
    ReportingObserver(Report& report, Progress& progress, CommandControl& control, bool drops)
        : report_(report), progress_(progress), control_(control), drops_(drops)
    {
    }

    bool StopRequested() const override { return control_.StopRequested(); }

    void Probed(std::size_t number, const RemovalEntry& /*listed*/, bool present, const CatalogRow& /*row*/) override
    {
        control_.Step();
        ReportEntry& entry = Entry(number);
        entry.found = present;
        entry.action = present ? EntryAction::Drop : EntryAction::None;
        if (present && drops_)
            return;
        entry.result = present ? EntryResult::WouldDrop : EntryResult::Absent;
        Show(entry);
    }

    void Dropped(std::size_t number, const RemovalEntry& /*listed*/) override
    {
        control_.Step();
        ReportEntry& entry = Entry(number);
        entry.result = EntryResult::Dropped;
        Show(entry);
    }

protected:
    ReportEntry& Entry(std::size_t number) { return report_.entries[number - 1]; }
    void Show(const ReportEntry& entry) { progress_.Show(entry, report_.entries.size()); }

private:
    Report& report_;
    Progress& progress_;
    CommandControl& control_;
    bool drops_;
};

// The most bytes of a BLOB the connection reads, as its "BlobSize" (in
// kilobytes) says; none for no limit.
std::optional<std::size_t> BlobLimit(const TSQLConnection& connection)
{
    const std::string value = platform::TrimmedText(connection.ParamValue("BlobSize"));
    const std::int32_t kilobytes = value.empty() ? -1 : StrToInt(value);
    if (kilobytes < 0)
        return std::nullopt;
    return static_cast<std::size_t>(kilobytes) * 1024;
}

// A trigger that fires on several events can go only where the server can
// create it again, or where the user allows restore to split it.
void RefuseUnrecreatable(const TriggerDefinition& definition, const ProductGeneration& server, bool splitAllowed,
                         ReportEntry& entry)
{
    if (splitAllowed || ServerHasMultiEventTriggers(server) || !IsMultiEvent(definition.type))
        return;
    entry.found = true;
    entry.action = EntryAction::Drop;
    entry.result = EntryResult::Refused;
    throw EUnrecoverableTrigger(
        FormatText(CliTexts::kRefusedMultiEventRun,
                   FormatText(CliTexts::kMultiEventNotRecreatable, definition.name, definition.table, server.name)));
}

// Writes each trigger to the backup before its drop: its definition, or,
// where the run may drop it without one, a line that says it cannot come
// back. A trigger that cannot be backed up otherwise refuses the run.
class BackupKeeper {
public:
    BackupKeeper(BackupWriter& backup, Report& report, const CommandLine& line, std::optional<std::size_t> blobLimit,
                 ProductGeneration server)
        : backup_(backup), report_(report), allowUnrecoverable_(line.allowUnrecoverable),
          splitAllowed_(line.splitMultiEvent), blobLimit_(blobLimit), server_(std::move(server))
    {
    }

    // Before the first drop of a run: a present listed trigger that would be
    // backed up as a definition the server could not create again refuses
    // the whole run. Only a server without multi-event triggers needs the
    // look, one read.
    void RefuseUnrecreatableBeforeDrops(TSQLConnection& connection)
    {
        if (splitAllowed_ || ServerHasMultiEventTriggers(server_))
            return;
        for (const PresentTrigger& trigger : ReadPresentTriggers(connection, server_)) {
            if (!WhyNotBackedUp(trigger.definition))
                RefuseUnrecreatable(trigger.definition, server_, false, report_.entries[trigger.number - 1]);
        }
    }

    void Keep(std::size_t number, const TriggerDefinition& definition, ReportEntry& entry)
    {
        if (const std::optional<std::string> reason = WhyNotBackedUp(definition)) {
            if (!allowUnrecoverable_) {
                entry.result = EntryResult::Refused;
                throw EUnrecoverableTrigger(FormatText(CliTexts::kRefusedUnrecoverable, *reason));
            }
            backup_.AppendUnrecoverable(number, definition.table, definition.name);
        } else {
            RefuseUnrecreatable(definition, server_, splitAllowed_, entry);
            backup_.Append(number, Recreatable(definition));
        }
        report_.backupEntries = backup_.EntriesWritten();
    }

private:
    // A text that reaches the BLOB size may have been cut there.
    std::optional<std::string> WhyNotBackedUp(const TriggerDefinition& definition) const
    {
        if (std::optional<std::string> reason = WhyNotRebuildable(definition))
            return reason;
        const bool cut = blobLimit_ && (definition.source->size() >= *blobLimit_ ||
                                        definition.description.value_or("").size() >= *blobLimit_);
        if (cut)
            return FormatText(CliTexts::kSourceMayBeCut, definition.name, definition.table,
                              std::to_string(*blobLimit_ / 1024));
        return std::nullopt;
    }

    // The backup holds a description only where the server has COMMENT ON;
    // a trigger on several events that the user lets restore split stays
    // as it was created.
    TriggerDefinition Recreatable(const TriggerDefinition& definition)
    {
        if (!definition.description || ServerHasCommentOn(server_))
            return definition;
        report_.notes.push_back(
            FormatText(CliTexts::kDescriptionNotBackedUp, definition.name, definition.table, server_.name));
        TriggerDefinition withoutDescription = definition;
        withoutDescription.description.reset();
        return withoutDescription;
    }

    BackupWriter& backup_;
    Report& report_;
    bool allowUnrecoverable_;
    bool splitAllowed_;
    std::optional<std::size_t> blobLimit_;
    ProductGeneration server_;
};

// The run's eyes with a backup: each present trigger is kept in the backup,
// durably, before the run drops it.
class BackingUpObserver : public ReportingObserver {
public:
    BackingUpObserver(Report& report, Progress& progress, CommandControl& control, BackupKeeper& keeper)
        : ReportingObserver(report, progress, control, true), keeper_(keeper)
    {
    }

    std::vector<std::string> CatalogColumns() const override { return TriggerDefinitionColumns(); }

    void Probed(std::size_t number, const RemovalEntry& listed, bool present, const CatalogRow& row) override
    {
        ReportingObserver::Probed(number, listed, present, row);
        if (present)
            keeper_.Keep(number, ReadTriggerDefinition(row, std::string(listed.table), std::string(listed.trigger)),
                         Entry(number));
    }

private:
    BackupKeeper& keeper_;
};

// The character set in which the connection hands over catalog texts. The
// catalog keeps them in UTF-8, and an attachment without a character set
// hands over the stored bytes as they are.
std::string TextCharacterSet(const TSQLConnection& connection)
{
    const std::string set = platform::TrimmedText(connection.ParamValue("ServerCharSet"));
    return set.empty() || platform::EqualsIgnoringCase(set, "NONE") ? "UTF8" : set;
}

void Open(RemovalSession& session, Report& report, CommandControl& control)
{
    session.SQLConnection1.Open();
    report.connected = true;
    control.ClientCanCancel(session.SQLConnection1.ClientInfo()->canCancel);
    report.database = session.Database();
    // The client library puts its own interrupt handlers in place at its
    // first attach; they shut the client down under the running statement.
    // Ours take their place again, so that an interrupt ends the command in
    // order.
    platform::CatchInterrupts();
}

// A walk that stopped on request ends the command as a failure.
void Walked(RunOutcome outcome)
{
    if (outcome == RunOutcome::Stopped)
        throw EStopped();
}

void Plan(RemovalSession& session, Report& report, Progress& progress, CommandControl& control)
{
    report.entries = ListedEntries();
    Open(session, report, control);
    ReportingObserver observer(report, progress, control, false);
    WalkEntries(report, [&] { Walked(session.Removal.ProbeListedTriggers(observer)); });
}

// The SQL dialect the connection's statements are written in.
int Dialect(const TSQLConnection& connection)
{
    const std::string dialect = platform::TrimmedText(connection.ParamValue("SqlDialect"));
    return dialect.empty() ? 3 : StrToInt(dialect);
}

// The dialect in which the drops' trigger names are read, which decides
// whether they may be quoted. EXECUTE STATEMENT reads its text in the
// database's own dialect, whatever the connection's; a statement sent as it
// stands is read in the connection's, and a database of dialect 1 refuses a
// quoted name from a dialect-3 connection. Where the server does not tell
// the database's dialect, the connection's stands for it.
int DropDialect(const TSQLConnection& connection, const DatabaseInformation& info)
{
    const int database = info.sqlDialect != 0 ? info.sqlDialect : Dialect(connection);
    if (info.serverGeneration.IsFirebirdFrom(2, 0))
        return database;
    return database == 3 && Dialect(connection) == 3 ? 3 : 1;
}

// Ends the run's transaction after a failure, which is the one to report.
// False where the rollback failed too: the attachment is lost, and its
// transaction ended on the server, by a rollback unless a commit was on its
// way.
bool RollBackQuietly(TSQLConnection& connection)
{
    try {
        connection.Rollback();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// run --atomic: one read, the whole backup, then every drop in one
// transaction, committed once. Any failure rolls all of it back.
void RunAtomically(RemovalSession& session, Report& report, BackupKeeper* keeper, CommandControl& control)
{
    TSQLConnection& connection = session.SQLConnection1;
    const DatabaseInformation info = connection.DatabaseInfo();
    const ProductGeneration& server = info.serverGeneration;
    control.Step();
    connection.StartTransaction(false);
    std::vector<PresentTrigger> present;
    std::vector<std::string> triggers;
    std::vector<std::string> statements;
    std::size_t sent = 0;
    bool committing = false;
    try {
        present = ReadPresentTriggers(connection, server);
        control.Step();
        for (ReportEntry& entry : report.entries) {
            entry.found = false;
            entry.action = EntryAction::None;
            entry.result = EntryResult::Absent;
        }
        for (const PresentTrigger& trigger : present) {
            ReportEntry& entry = report.entries[trigger.number - 1];
            entry.found = true;
            entry.action = EntryAction::Drop;
            entry.result = EntryResult::NotAttempted;
            if (keeper)
                keeper->Keep(trigger.number, trigger.definition, entry);
            triggers.push_back(trigger.definition.name);
        }
        // The whole backup is on the disk before the first change is sent.
        if (control.StopRequested())
            throw EStopped();
        statements = triggers.empty() ? std::vector<std::string>()
                                      : DropStatements(triggers, server, DropDialect(connection, info));
        for (const std::string& statement : statements) {
            session.Execute(statement);
            control.Step();
            ++sent;
        }
        committing = true;
        connection.Commit();
        control.Step();
    } catch (const EUnrecoverableTrigger&) {
        RollBackQuietly(connection);
        throw;
    } catch (const EStopped&) {
        RollBackQuietly(connection);
        throw;
    } catch (const Exception& failure) {
        // Which drop failed: the block noted it in the session's context,
        // which the failed statement leaves readable until the rollback.
        std::optional<std::string> failing;
        if (sent < statements.size()) {
            try {
                failing = ServerHasExecuteBlock(server) ? TriggerBeingDropped(connection, server) : triggers[sent];
            } catch (const Exception&) {
            }
        }
        // A refused commit leaves the transaction to be rolled back; one
        // that ended with the connection leaves its outcome to the server,
        // which may have committed before the answer was lost.
        const bool rolledBack = RollBackQuietly(connection) || !committing;
        for (const PresentTrigger& trigger : present) {
            ReportEntry& entry = report.entries[trigger.number - 1];
            entry.result = !rolledBack                          ? EntryResult::Unknown
                           : failing == trigger.definition.name ? EntryResult::Failed
                                                                : EntryResult::RolledBack;
        }
        std::string text = (!rolledBack  ? std::string(CliTexts::kAtomicCommitUnknown)
                            : committing ? std::string(CliTexts::kAtomicCommitRefused)
                            : failing    ? FormatText(CliTexts::kAtomicDropRefused, *failing)
                                         : std::string(CliTexts::kAtomicRolledBack)) +
                           "\n" + failure.Message();
        if (report.backup && !present.empty())
            text += "\n" + (rolledBack ? FormatText(CliTexts::kAtomicBackupStillPresent, *report.backup)
                                       : FormatText(CliTexts::kAtomicBackupHoldsAll, *report.backup));
        throw EDatabaseError(text);
    }
    for (const PresentTrigger& trigger : present) {
        ReportEntry& entry = report.entries[trigger.number - 1];
        entry.result = EntryResult::Dropped;
    }
    // What the report says was dropped is what the catalog shows gone.
    std::string stillThere;
    for (const PresentTrigger& trigger : ReadPresentTriggers(connection, server)) {
        stillThere += (stillThere.empty() ? "" : ", ") + trigger.definition.name;
        report.entries[trigger.number - 1].result = EntryResult::Failed;
    }
    control.Step();
    if (!stillThere.empty())
        throw EDatabaseError(FormatText(CliTexts::kAtomicStillPresent, stillThere));
}

void Run(RemovalSession& session, const CommandLine& line, Report& report, Progress& progress, CommandControl& control)
{
    report.entries = ListedEntries();
    const std::string started = UtcNow();
    Open(session, report, control);
    std::optional<BackupWriter> backup;
    std::optional<BackupKeeper> keeper;
    if (!line.noBackup) {
        const std::string path = line.backupFile.value_or(DefaultBackupName(report.database, started));
        backup.emplace(path, report.database, started, TextCharacterSet(session.SQLConnection1));
        report.backup = path;
        keeper.emplace(*backup, report, line, BlobLimit(session.SQLConnection1),
                       session.SQLConnection1.DatabaseInfo().serverGeneration);
    }
    if (line.atomic) {
        RunAtomically(session, report, keeper ? &*keeper : nullptr, control);
        return;
    }
    if (keeper) {
        keeper->RefuseUnrecreatableBeforeDrops(session.SQLConnection1);
        BackingUpObserver observer(report, progress, control, *keeper);
        WalkEntries(report, [&] { Walked(session.Removal.RemoveListedTriggers(observer)); });
    } else {
        ReportingObserver observer(report, progress, control, true);
        WalkEntries(report, [&] { Walked(session.Removal.RemoveListedTriggers(observer)); });
    }
}

// Runs a recreation's statements: all of them or, after a failure, none.
void Recreate(RemovalSession& session, const Recreation& recreation)
{
    TSQLConnection& connection = session.SQLConnection1;
    if (!recreation.ownTransaction) {
        for (const std::string& statement : recreation.statements)
            session.Execute(statement);
        return;
    }
    connection.StartTransaction(false);
    try {
        for (const std::string& statement : recreation.statements)
            session.Execute(statement);
        connection.Commit();
    } catch (const Exception&) {
        RollBackQuietly(connection);
        throw;
    }
}

// What the report says of an entry restored otherwise than it was backed up.
void Note(Report& report, const BackupItem& item, const Recreation& recreation, const ProductGeneration& server)
{
    if (!recreation.splitInto.empty()) {
        std::string names;
        for (const std::string& name : recreation.splitInto)
            names += (names.empty() ? "" : ", ") + name;
        report.notes.push_back(FormatText(CliTexts::kRestoredSplit, item.trigger, item.table, server.name, names));
    }
    if (recreation.descriptionLeftOut)
        report.notes.push_back(FormatText(CliTexts::kDescriptionNotRestored, item.trigger, item.table, server.name));
}

void Restore(RemovalSession& session, const CommandLine& line, Report& report, Progress& progress,
             CommandControl& control)
{
    report.backup = line.restoreFile;
    const Backup backup = ReadBackup(line.restoreFile);
    RefuseUnlistedEntries(backup, line.restoreFile, line.allowUnlisted);
    report.incompleteEntryIgnored = backup.incompleteEntryIgnored;
    for (const BackupItem& item : backup.items)
        report.entries.emplace_back(item.number, item.table, item.trigger);
    // The texts go back in the character set they were read in: for UTF-8,
    // an attachment without one would store every non-ASCII byte as "?".
    session.SQLConnection1.ParamOverrides.push_back("ServerCharSet=" + backup.characterSet);
    Open(session, report, control);
    TSQLConnection& connection = session.SQLConnection1;
    const ProductGeneration server = connection.DatabaseInfo().serverGeneration;
    // Nothing is created when an entry could not be.
    for (std::size_t i = 0; i < backup.items.size(); ++i) {
        const BackupItem& item = backup.items[i];
        const std::optional<std::string> reason =
            item.create ? WhyNotRecreatable(item.trigger, item.table, *item.create, server, line.splitMultiEvent)
                        : std::nullopt;
        if (reason) {
            report.entries[i].action = EntryAction::Create;
            report.entries[i].result = EntryResult::Refused;
            throw EUnrecoverableTrigger(FormatText(CliTexts::kRefusedMultiEventRestore, *reason));
        }
    }
    WalkEntries(report, [&] {
        for (std::size_t i = 0; i < backup.items.size(); ++i) {
            if (control.StopRequested())
                throw EStopped();
            const BackupItem& item = backup.items[i];
            ReportEntry& entry = report.entries[i];
            const bool present = !session.Removal.IsTriggerAbsent(item.table, item.trigger);
            entry.found = present;
            if (present) {
                entry.action = EntryAction::Skip;
                entry.result = EntryResult::AlreadyPresent;
            } else if (!item.create) {
                // Dropped without a backup (--allow-unrecoverable).
                entry.action = EntryAction::None;
                entry.result = EntryResult::NotRestorable;
            } else {
                entry.action = EntryAction::Create;
                const Recreation recreation = RecreationFor(*item.create, item.comment, backup.characterSet, server);
                Recreate(session, recreation);
                entry.result = EntryResult::Restored;
                Note(report, item, recreation, server);
            }
            control.Step();
            progress.Show(entry, report.entries.size());
        }
    });
}

void Print(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// Why the command stopped before its end, when it was asked to, with what
// it had done by then.
std::string StopText(const CommandControl& control, const Report& report)
{
    using Cause = CommandControl::StopCause;
    const std::string seconds = std::to_string(control.LimitSeconds());
    switch (control.Cause()) {
    case Cause::StatementTimeout:
        return FormatText(CliTexts::kStatementTimedOut, seconds);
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

// The text of a failed command. A client library that the driver could not
// load because it is built for the other processor gets the reason and
// what to do instead of the bare "Unable to Load", which the technician
// could not act on.
std::string FailureText(const Exception& failure, const TSQLConnection& connection)
{
    if (!connection.ClientInfo() && failure.Message() == FormatText(FailureTexts::kUnableToLoad, connection.VendorLib))
        return platform::OtherProcessorLibraryText(connection.VendorLib).value_or(failure.Message());
    return failure.Message();
}

}  // namespace

Report PerformCommand(const CommandLine& line, bool showProgress, CommandControl& control)
{
    if (line.command == Command::Check)
        return PerformCheck(line, control);
    Report report;
    report.command = line.command;
    Progress progress(showProgress);
    RemovalSession session(SessionSettingsOf(line));
    const CommandControl::Registration registration(control, session.SQLConnection1);
    try {
        switch (line.command) {
        case Command::Plan:
            Plan(session, report, progress, control);
            break;
        case Command::Run:
            Run(session, line, report, progress, control);
            break;
        case Command::Restore:
            Restore(session, line, report, progress, control);
            break;
        case Command::Check:
        case Command::Fleet:
        case Command::Help:
            break;
        }
    } catch (const EUnrecoverableTrigger& failure) {
        report.failure = failure.Message();
        report.outcome = CommandOutcome::Refused;
    } catch (const EUnlistedEntry& failure) {
        report.failure = failure.Message();
        report.outcome = CommandOutcome::Refused;
    } catch (const EBackupError& failure) {
        report.failure = failure.Message();
        report.outcome = CommandOutcome::Failed;
        report.backupFailed = true;
    } catch (const Exception& failure) {
        report.failure = FailureText(failure, session.SQLConnection1);
        report.outcome = CommandOutcome::Failed;
    } catch (const std::exception& failure) {
        report.failure = *failure.what() ? failure.what() : std::string(FailureTexts::kUnknownFailure);
        report.outcome = CommandOutcome::Failed;
    }
    // A statement cancelled on request fails with the client's text; what
    // the user needs to read is why it was cancelled.
    // A commit whose outcome nobody knows keeps its own text, which says so.
    if (control.StopRequested() && report.outcome == CommandOutcome::Failed && report.Count(EntryResult::Unknown) == 0)
        report.failure = StopText(control, report);
    if (report.database.empty())
        report.database = session.Database();
    return report;
}

int RunCommand(const CommandLine& line)
{
    if (line.command == Command::Help) {
        Print(stdout, UsageText());
        return static_cast<int>(CommandOutcome::Done);
    }
    if (line.command == Command::Fleet)
        return RunFleet(line);
    platform::CatchInterrupts();
    CommandControl control;
    Report report;
    {
        const Watchdog watchdog(control, {line.statementTimeoutSeconds, std::nullopt, true}, [&] {
            // Nothing can end the statement from here; what was done is durable
            // (each drop is committed, the backup synced before it), so the
            // program ends at once with the reason.
            Print(stderr, (control.Cause() == CommandControl::StopCause::Interrupted
                               ? std::string(CliTexts::kInterruptedCannotCancel)
                               : FormatText(CliTexts::kCannotCancel, std::to_string(control.LimitSeconds()))) +
                              "\n");
            std::_Exit(static_cast<int>(CommandOutcome::Failed));
        });
        report = PerformCommand(line, true, control);
    }
    // A restore that read its file says what it found there, even when that
    // was no entry at all; a command that failed before it reached an entry
    // has only its failure to tell.
    const bool saysNothing =
        report.entries.empty() && report.findings.empty() && (report.command != Command::Restore || report.failure);
    Print(stdout, line.json ? JsonText(report) : saysNothing ? std::string() : TableText(report));
    if (report.failure)
        Print(stderr, *report.failure + "\n");
    return static_cast<int>(report.outcome);
}
