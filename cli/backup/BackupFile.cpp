#include "cli/backup/BackupFile.h"

#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "cli/backup/BackupReader.h"
#include "platform/FailureTexts.h"
#include "platform/RegularFile.h"

#include <filesystem>
#include <system_error>

namespace {

platform::DurableFile CreateBackupFile(const std::string& path, std::string_view header)
{
    try {
        return platform::DurableFile::CreateNew(path, header);
    } catch (const std::system_error& failure) {
        if (failure.code() == std::errc::file_exists)
            throw EBackupError(FormatText(CliTexts::kBackupExists, path));
        throw EBackupError(FormatText(CliTexts::kCannotCreateBackup, path, failure.code().message()));
    }
}

}  // namespace

BackupWriter::BackupWriter(const std::string& path, const BackupOrigin& origin)
    : path_(path), file_(CreateBackupFile(path, BackupHeader(origin)))
{
}

void BackupWriter::Append(std::size_t number, const TriggerDefinition& definition)
{
    Write(BackupEntry(number, definition));
}

void BackupWriter::AppendUnrecoverable(std::size_t number, std::string_view table, std::string_view trigger)
{
    Write(UnrecoverableLine(number, table, trigger));
}

void BackupWriter::Write(std::string_view bytes)
{
    try {
        file_->Append(bytes);
    } catch (const std::system_error& failure) {
        throw EBackupError(FormatText(CliTexts::kCannotWriteBackup, path_, failure.code().message()));
    }
    if (!InPlace())
        throw EBackupError(FormatText(CliTexts::kBackupGone, path_));
    ++entriesWritten_;
}

bool BackupWriter::DiscardIfEmpty()
{
    if (entriesWritten_ != 0 || !file_)
        return false;
    try {
        if (!file_->IsStillAtItsPath())
            return false;
    } catch (const std::system_error&) {
        return false;
    }
    // Closed first: Windows removes no file that is open.
    file_.reset();
    std::error_code ignored;
    return std::filesystem::remove(path_, ignored);
}

void BackupWriter::CheckInPlace() const
{
    if (!InPlace())
        throw EBackupError(FormatText(CliTexts::kBackupGoneSinceWritten, path_));
}

bool BackupWriter::InPlace() const
{
    try {
        return file_ && file_->IsStillAtItsPath();
    } catch (const std::system_error& failure) {
        throw EBackupError(FormatText(CliTexts::kCannotWriteBackup, path_, failure.code().message()));
    }
}

Backup ReadBackup(const std::string& path)
{
    auto refuse = [&](const std::string& reason) {
        return EBackupError(FormatText(CliTexts::kCannotReadBackup, path, reason));
    };
    std::string text;
    platform::FileKind kind = platform::FileKind::Missing;
    try {
        kind = platform::ReadRegularFile(path, kMaxBackupSize, text);
    } catch (const std::system_error& failure) {
        if (failure.code() == std::errc::file_too_large)
            throw refuse(FormatText(CliTexts::kLargerThan, std::to_string(kMaxBackupSize / (1024 * 1024)) + " MiB"));
        throw refuse(failure.code().message());
    }
    switch (kind) {
    case platform::FileKind::Regular:
        break;
    case platform::FileKind::Missing:
        throw refuse(std::make_error_code(std::errc::no_such_file_or_directory).message());
    case platform::FileKind::Folder:
        throw refuse(std::make_error_code(std::errc::is_a_directory).message());
    case platform::FileKind::Other:
        throw refuse(std::string(CliTexts::kNotARegularFile));
    }
    return ParseBackup(text, path);
}
