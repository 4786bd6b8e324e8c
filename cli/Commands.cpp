#include "cli/Commands.h"

#include "cli/BackupScript.h"
#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/RecreationBlock.h"
#include "cli/TriggerDefinition.h"
#include "db/IntegerText.h"
#include "platform/FailureTexts.h"
#include "platform/Terminal.h"
#include "platform/Text.h"
#include "removal/RemovalList.h"
#include "removal/RemovalSession.h"

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

// The window's session, with what the command line changes of it. The
// password comes from the environment, never from the command line.
SessionSettings SettingsOf(const CommandLine& line)
{
    SessionSettings settings;
    settings.connectionsFile = line.connectionsFile;
    settings.driversFile = line.driversFile;
    settings.connectionName = line.connectionName;
    if (line.database)
        settings.paramOverrides.push_back("Database=" + *line.database);
    const char* password = std::getenv("EMPTYTRIGGER_PASSWORD");
    if (password && *password)
        settings.paramOverrides.push_back(std::string("Password=") + password);
    settings.readOnly = line.command == Command::Plan;
    return settings;
}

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

std::string UtcNow()
{
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date(day);
    const hh_mm_ss time(now - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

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
    ReportingObserver(Report& report, Progress& progress, bool drops)
        : report_(report), progress_(progress), drops_(drops)
    {
    }

    void Probed(std::size_t number, const RemovalEntry& /*listed*/, bool present, const CatalogRow& /*row*/) override
    {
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

// The run's eyes with a backup: each present trigger's definition is written,
// durably, before the run drops it.
class BackingUpObserver : public ReportingObserver {
public:
    BackingUpObserver(Report& report, Progress& progress, BackupWriter& backup, bool allowUnrecoverable,
                      std::optional<std::size_t> blobLimit)
        : ReportingObserver(report, progress, true), backup_(backup), allowUnrecoverable_(allowUnrecoverable),
          blobLimit_(blobLimit)
    {
    }

    std::vector<std::string> CatalogColumns() const override { return TriggerDefinitionColumns(); }

    void Probed(std::size_t number, const RemovalEntry& listed, bool present, const CatalogRow& row) override
    {
        ReportingObserver::Probed(number, listed, present, row);
        if (!present)
            return;
        const TriggerDefinition definition =
            ReadTriggerDefinition(row, std::string(listed.table), std::string(listed.trigger));
        if (const std::optional<std::string> reason = WhyNotBackedUp(definition)) {
            if (!allowUnrecoverable_) {
                Entry(number).result = EntryResult::Refused;
                throw EUnrecoverableTrigger(FormatText(CliTexts::kRefusedUnrecoverable, {*reason}));
            }
            backup_.AppendUnrecoverable(number, listed.table, listed.trigger);
        } else {
            backup_.Append(number, definition);
        }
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
            return FormatText(CliTexts::kSourceMayBeCut,
                              {definition.name, definition.table, std::to_string(*blobLimit_ / 1024)});
        return std::nullopt;
    }

    BackupWriter& backup_;
    bool allowUnrecoverable_;
    std::optional<std::size_t> blobLimit_;
};

// The character set in which the connection hands over catalog texts. The
// catalog keeps them in UTF-8, and an attachment without a character set
// hands over the stored bytes as they are.
std::string TextCharacterSet(const TSQLConnection& connection)
{
    const std::string set = platform::TrimmedText(connection.ParamValue("ServerCharSet"));
    return set.empty() || platform::EqualsIgnoringCase(set, "NONE") ? "UTF8" : set;
}

void Open(RemovalSession& session, Report& report)
{
    session.SQLConnection1.Open();
    report.connected = true;
    report.database = session.Database();
}

void Plan(RemovalSession& session, Report& report, Progress& progress)
{
    report.entries = ListedEntries();
    Open(session, report);
    ReportingObserver observer(report, progress, false);
    WalkEntries(report, [&] { session.Removal.ProbeListedTriggers(observer); });
}

void Run(RemovalSession& session, const CommandLine& line, Report& report, Progress& progress)
{
    report.entries = ListedEntries();
    const std::string started = UtcNow();
    Open(session, report);
    if (line.noBackup) {
        ReportingObserver observer(report, progress, true);
        WalkEntries(report, [&] { session.Removal.RemoveListedTriggers(observer); });
        return;
    }
    const std::string path = line.backupFile.value_or(DefaultBackupName(report.database, started));
    BackupWriter backup(path, report.database, started, TextCharacterSet(session.SQLConnection1));
    report.backup = path;
    BackingUpObserver observer(report, progress, backup, line.allowUnrecoverable, BlobLimit(session.SQLConnection1));
    WalkEntries(report, [&] { session.Removal.RemoveListedTriggers(observer); });
}

void Restore(RemovalSession& session, const CommandLine& line, Report& report, Progress& progress)
{
    report.backup = line.restoreFile;
    const Backup backup = ReadBackup(line.restoreFile);
    report.incompleteEntryIgnored = backup.incompleteEntryIgnored;
    for (const BackupItem& item : backup.items)
        report.entries.emplace_back(item.number, item.table, item.trigger);
    // The texts go back in the character set they were read in: for UTF-8,
    // an attachment without one would store every non-ASCII byte as "?".
    session.SQLConnection1.ParamOverrides.push_back("ServerCharSet=" + backup.characterSet);
    Open(session, report);
    WalkEntries(report, [&] {
        for (std::size_t i = 0; i < backup.items.size(); ++i) {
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
                session.Execute(RecreationBlock(*item.create, item.comment, backup.characterSet));
                entry.result = EntryResult::Restored;
            }
            progress.Show(entry, report.entries.size());
        }
    });
}

void Print(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace

Report PerformCommand(const CommandLine& line, bool showProgress)
{
    Report report;
    report.command = line.command;
    Progress progress(showProgress);
    RemovalSession session(SettingsOf(line));
    try {
        switch (line.command) {
        case Command::Plan:
            Plan(session, report, progress);
            break;
        case Command::Run:
            Run(session, line, report, progress);
            break;
        case Command::Restore:
            Restore(session, line, report, progress);
            break;
        case Command::Help:
            break;
        }
    } catch (const EUnrecoverableTrigger& failure) {
        report.failure = failure.Message();
        report.outcome = CommandOutcome::Refused;
    } catch (const Exception& failure) {
        report.failure = failure.Message();
        report.outcome = CommandOutcome::Failed;
    } catch (const std::exception& failure) {
        report.failure = *failure.what() ? failure.what() : std::string(FailureTexts::kUnknownFailure);
        report.outcome = CommandOutcome::Failed;
    }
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
    const Report report = PerformCommand(line, true);
    Print(stdout, line.json ? JsonText(report) : report.entries.empty() ? std::string() : TableText(report));
    if (report.failure)
        Print(stderr, *report.failure + "\n");
    return static_cast<int>(report.outcome);
}
