#include "cli/PasswordFile.h"

#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "platform/FailureTexts.h"
#include "platform/RegularFile.h"

#include <string_view>
#include <system_error>

namespace {

// More than any password; a larger file is not one.
constexpr std::size_t kMaxPasswordFileSize = 64 * 1024;

}  // namespace

std::string ReadPasswordFile(const std::string& path)
{
    std::string contents;
    platform::FileKind kind = platform::FileKind::Missing;
    try {
        kind = platform::ReadRegularFile(path, kMaxPasswordFileSize, contents);
    } catch (const std::system_error& failure) {
        const std::string reason = failure.code() == std::errc::file_too_large
                                       ? "it is larger than 64 KB, more than a password file holds"
                                       : failure.code().message();
        throw EUsageError(FormatText(CliTexts::kPasswordFileUnreadable, path, reason));
    }
    switch (kind) {
    case platform::FileKind::Regular:
        break;
    case platform::FileKind::Missing:
        throw EUsageError(FormatText(CliTexts::kPasswordFileUnreadable, path, "there is no such file"));
    case platform::FileKind::Folder:
        throw EUsageError(FormatText(CliTexts::kPasswordFileUnreadable, path, "it is a folder"));
    case platform::FileKind::Other:
        throw EUsageError(FormatText(CliTexts::kPasswordFileUnreadable, path, "it is not a regular file"));
    }
    std::string_view line = contents;
    if (line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    line = line.substr(0, line.find('\n'));
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    if (line.empty())
        throw EUsageError(FormatText(CliTexts::kPasswordFileEmpty, path));
    return std::string(line);
}
