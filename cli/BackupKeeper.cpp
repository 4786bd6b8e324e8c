#include "cli/BackupKeeper.h"

#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/CommandContext.h"
#include "cli/CommandLine.h"
#include "cli/backup/BackupFile.h"
#include "platform/FailureTexts.h"
#include "platform/FullPath.h"
#include "platform/ProtectedFolder.h"

#include <filesystem>

BackupKeeper::BackupKeeper(BackupWriter& backup, Report& report, const CommandLine& line,
                           const ResolvedConnection& connection)
    : backup_(backup), report_(report), allowUnrecoverable_(line.allowUnrecoverable),
      splitAllowed_(line.splitMultiEvent), blobLimit_(connection.blobLimit), target_(connection.Target())
{
}

void BackupKeeper::BackUpBeforeDrop(std::size_t number, const TriggerDefinition& definition, ReportEntry& entry)
{
    if (const std::optional<std::string> reason = WhyNotBackedUp(definition)) {
        if (!allowUnrecoverable_) {
            entry.result = EntryResult::Refused;
            throw EUnrecoverableTrigger(FormatText(CliTexts::kRefusedUnrecoverable, *reason));
        }
        backup_.AppendUnrecoverable(number, definition.table, definition.name);
    } else {
        RefuseUnrecreatable(definition, entry);
        backup_.Append(number, AsRecreatable(definition));
    }
    report_.backupEntries = backup_.EntriesWritten();
}

bool BackupKeeper::MayRefuseUnrecreatable() const
{
    return ::MayRefuseUnrecreatable(target_, splitAllowed_);
}

void BackupKeeper::RefuseUnrecreatable(const TriggerDefinition& definition, ReportEntry& entry) const
{
    const std::optional<NotRecreatable> reason = WhyNotRecreatable(definition, target_, splitAllowed_);
    // A trigger too long for this connection goes where the user allows it:
    // its entry is whole, for a newer client and server to restore.
    if (!reason || (!reason->splitWouldDo && allowUnrecoverable_))
        return;
    entry.found = true;
    entry.action = EntryAction::Drop;
    entry.result = EntryResult::Refused;
    throw EUnrecoverableTrigger(reason->splitWouldDo ? FormatText(CliTexts::kRefusedMultiEventRun, reason->text)
                                                     : FormatText(CliTexts::kRefusedNotRecreatableRun, reason->text));
}

std::optional<std::string> WhyNotBackedUp(const TriggerDefinition& definition,
                                          const std::optional<std::size_t>& blobLimit)
{
    if (std::optional<std::string> reason = WhyNotRebuildable(definition))
        return reason;
    const bool cut = blobLimit && (definition.source->size() >= *blobLimit ||
                                   definition.description.value_or("").size() >= *blobLimit);
    if (cut)
        return FormatText(CliTexts::kSourceMayBeCut, definition.name, definition.table,
                          std::to_string(*blobLimit / 1024));
    return std::nullopt;
}

std::optional<std::string> BackupKeeper::WhyNotBackedUp(const TriggerDefinition& definition) const
{
    return ::WhyNotBackedUp(definition, blobLimit_);
}

TriggerDefinition AsBackedUp(const TriggerDefinition& definition, const DatabaseInformation& server)
{
    TriggerDefinition backedUp = definition;
    if (!server.can.commentOn)
        backedUp.description.reset();
    return backedUp;
}

TriggerDefinition BackupKeeper::AsRecreatable(const TriggerDefinition& definition)
{
    const DatabaseInformation& server = target_.server;
    if (definition.description && !server.can.commentOn)
        report_.notes.push_back(FormatText(CliTexts::kDescriptionNotBackedUp, definition.name, definition.table,
                                           server.serverGeneration.Name()));
    return AsBackedUp(definition, server);
}

RunBackup::RunBackup(CommandContext& context, const ResolvedConnection& connection, const std::string& started)
    : report_(context.report)
{
    const std::string path = context.line.backupFile.value_or(DefaultBackupName(report_.database, started));
    writer_ = std::make_unique<BackupWriter>(path, BackupOrigin{report_.database, started, connection.textCharacterSet,
                                                                connection.server.databaseFile,
                                                                connection.Target().DatabaseDialect()});
    report_.backup = platform::FullPath(path);
    const std::string folder = std::filesystem::path(*report_.backup).parent_path().string();
    if (const std::optional<std::string> system = platform::ProtectedFolderAbove(folder))
        report_.notes.push_back(FormatText(CliTexts::kBackupInSystemFolder, *report_.backup, *system));
    keeper_ = std::make_unique<BackupKeeper>(*writer_, report_, context.line, connection);
}

RunBackup::~RunBackup()
{
    if (!writer_->DiscardIfEmpty())
        return;
    report_.backup.reset();
    report_.notes.emplace_back(CliTexts::kNothingNeededABackup);
}
