#include "cli/Commands.h"

#include "app/RemovalList.h"
#include "app/TriggerRemoval.h"
#include "cli/BackupScript.h"
#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/RecreationBlock.h"
#include "cli/Report.h"
#include "cli/TriggerDefinition.h"
#include "db/IntegerText.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "platform/FailureTexts.h"
#include "platform/Terminal.h"
#include "platform/Text.h"

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

// The window's connection and query, named as the window names them so that
// every failure text is the window's, set up as the command line asks.
struct Session {
    Session(const CommandLine& line, bool readOnly)
    {
        if (line.connectionsFile)
            SQLConnection1.SetConnectionDefinitionsPath(*line.connectionsFile);
        if (line.driversFile)
            SQLConnection1.DriverDefinitionsPath = *line.driversFile;
        if (line.connectionName)
            SQLConnection1.ConnectionName = *line.connectionName;
        if (line.database)
            SQLConnection1.ParamOverrides.push_back("Database=" + *line.database);
        const char* password = std::getenv("EMPTYTRIGGER_PASSWORD");
        if (password && *password)
            SQLConnection1.ParamOverrides.push_back(std::string("Password=") + password);
        SQLConnection1.ReadOnly = readOnly;
    }

    // What Database named, once the connection definition has been loaded.
    std::string Database() const
    {
        return SQLConnection1.ParamsLoaded() ? platform::TrimmedText(SQLConnection1.ParamValue("Database"))
                                             : std::string();
    }

    TSQLConnection SQLConnection1{"SQLConnection1"};
    TSQLQuery SQLQuery1{SQLConnection1, "SQLQuery1"};
    TriggerRemoval removal{SQLQuery1};
};

// The line that shows on a terminal which entry was handled last. It goes to
// stderr, so that stdout carries only the results, and only to a terminal.
class Progress {
public:
    Progress() : shown_(platform::IsTerminal(platform::StandardStream::Error)) {}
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
            current->result = "failed";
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

void Plan(Session& session, Report& report, Progress& progress)
{
    report.entries = ListedEntries();
    session.SQLConnection1.Open();
    report.database = session.Database();
    WalkEntries(report, [&] {
        for (ReportEntry& entry : report.entries) {
            const bool present = !session.removal.IsTriggerAbsent(entry.table, entry.trigger);
            entry.found = present;
            entry.action = present ? "drop" : "none";
            entry.result = present ? "would drop" : "absent";
            progress.Show(entry, report.entries.size());
        }
    });
}

// The removal run's eyes: it reports each step, and with a backup it writes
// each present trigger's definition, durably, before the run drops it.
class RunObserver : public RemovalObserver {
public:
    RunObserver(Report& report, Progress& progress, BackupWriter* backup, bool allowUnrecoverable,
                std::optional<std::size_t> blobLimit)
        : report_(report), progress_(progress), backup_(backup), allowUnrecoverable_(allowUnrecoverable),
          blobLimit_(blobLimit)
    {
    }

    void Probed(std::size_t number, const RemovalEntry& listed, bool present, const TSQLQuery& catalogRow) override
    {
        ReportEntry& entry = report_.entries[number - 1];
        entry.found = present;
        entry.action = present ? "drop" : "none";
        if (!present) {
            entry.result = "absent";
            progress_.Show(entry, report_.entries.size());
            return;
        }
        if (!backup_)
            return;
        const TriggerDefinition definition =
            ReadTriggerDefinition(catalogRow, std::string(listed.table), std::string(listed.trigger));
        if (const std::optional<std::string> reason = WhyNotBackedUp(definition)) {
            if (!allowUnrecoverable_) {
                entry.result = "refused";
                throw EUnrecoverableTrigger(FormatText(CliTexts::kRefusedUnrecoverable, {*reason}));
            }
            backup_->AppendUnrecoverable(number, listed.table, listed.trigger);
        } else {
            backup_->Append(number, definition);
        }
    }

    void Dropped(std::size_t number, const RemovalEntry& /*listed*/) override
    {
        ReportEntry& entry = report_.entries[number - 1];
        entry.result = "dropped";
        progress_.Show(entry, report_.entries.size());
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

    Report& report_;
    Progress& progress_;
    BackupWriter* backup_;
    bool allowUnrecoverable_;
    std::optional<std::size_t> blobLimit_;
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

// The character set in which the connection hands over catalog texts. The
// catalog keeps them in UTF-8, and an attachment without a character set
// hands over the stored bytes as they are.
std::string TextCharacterSet(const Session& session)
{
    const std::string set = platform::TrimmedText(session.SQLConnection1.ParamValue("ServerCharSet"));
    return set.empty() || platform::EqualsIgnoringCase(set, "NONE") ? "UTF8" : set;
}

void Run(Session& session, const CommandLine& line, Report& report, Progress& progress)
{
    report.entries = ListedEntries();
    const std::string started = UtcNow();
    session.SQLConnection1.Open();
    report.database = session.Database();
    std::unique_ptr<BackupWriter> backup;
    if (!line.noBackup) {
        const std::string path = line.backupFile.value_or(DefaultBackupName(report.database, started));
        backup = std::make_unique<BackupWriter>(path, report.database, started, TextCharacterSet(session));
        report.backup = path;
    }
    RunObserver observer(report, progress, backup.get(), line.allowUnrecoverable, BlobLimit(session.SQLConnection1));
    WalkEntries(report, [&] { session.removal.RemoveListedTriggers(observer); });
}

// Sends one statement without rows through the window's query, as the drop
// step does.
void Execute(TSQLQuery& query, const std::string& statement)
{
    query.Close();
    query.ClearText();
    query.AddLine(statement);
    query.ExecSQL();
}

void Restore(Session& session, const CommandLine& line, Report& report, Progress& progress)
{
    report.backup = line.restoreFile;
    const Backup backup = ReadBackup(line.restoreFile);
    report.incompleteEntryIgnored = backup.incompleteEntryIgnored;
    for (const BackupItem& item : backup.items)
        report.entries.emplace_back(item.number, item.table, item.trigger);
    // The texts go back in the character set they were read in: for UTF-8,
    // an attachment without one would store every non-ASCII byte as "?".
    session.SQLConnection1.ParamOverrides.push_back("ServerCharSet=" + backup.characterSet);
    session.SQLConnection1.Open();
    report.database = session.Database();
    WalkEntries(report, [&] {
        for (std::size_t i = 0; i < backup.items.size(); ++i) {
            const BackupItem& item = backup.items[i];
            ReportEntry& entry = report.entries[i];
            const bool present = !session.removal.IsTriggerAbsent(item.table, item.trigger);
            entry.found = present;
            if (present) {
                entry.action = "skip";
                entry.result = "already present";
            } else if (!item.create) {
                // Dropped without a backup (--allow-unrecoverable).
                entry.action = "none";
                entry.result = "not restorable";
            } else {
                entry.action = "create";
                Execute(session.SQLQuery1, RecreationBlock(*item.create, item.comment, backup.characterSet));
                entry.result = "restored";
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

int RunCommand(const CommandLine& line)
{
    if (line.command == Command::Help) {
        Print(stdout, UsageText());
        return 0;
    }
    Report report;
    report.command = line.command == Command::Plan ? "plan" : line.command == Command::Run ? "run" : "restore";
    int exitCode = 0;
    {
        Progress progress;
        Session session(line, line.command == Command::Plan);
        try {
            if (line.command == Command::Plan)
                Plan(session, report, progress);
            else if (line.command == Command::Run)
                Run(session, line, report, progress);
            else
                Restore(session, line, report, progress);
        } catch (const EUnrecoverableTrigger& failure) {
            report.failure = failure.Message();
            exitCode = 3;
        } catch (const Exception& failure) {
            report.failure = failure.Message();
            exitCode = 1;
        } catch (const std::exception& failure) {
            report.failure = *failure.what() ? failure.what() : std::string(FailureTexts::kUnknownFailure);
            exitCode = 1;
        }
        if (report.database.empty())
            report.database = session.Database();
    }
    Print(stdout, line.json ? JsonText(report) : report.entries.empty() ? std::string() : TableText(report));
    if (report.failure)
        Print(stderr, *report.failure + "\n");
    return exitCode;
}
