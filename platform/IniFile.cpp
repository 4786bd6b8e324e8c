#include "platform/IniFile.h"

#include "platform/Exception.h"
#include "platform/FailureTexts.h"
#include "platform/FullPath.h"
#include "platform/RegularFile.h"
#include "platform/Text.h"

#include <system_error>

namespace platform {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

IniFile IniFile::Read(const std::string& path)
{
    return ReadExisting(path).value_or(IniFile());
}

std::optional<IniFile> IniFile::ReadExisting(const std::string& path)
{
    // An empty path names no file. It is never opened: what the system says
    // about it differs (Windows' runtime reports an invalid argument, not a
    // missing file), and a missing file is what it stands for here.
    if (path.empty())
        return std::nullopt;
    std::string contents;
    try {
        if (ReadRegularFile(path, kMaxFileSize, contents) != FileKind::Regular)
            return std::nullopt;
    } catch (const std::system_error& failure) {
        if (failure.code() == std::errc::file_too_large) {
            const std::string limit = std::to_string(kMaxFileSize / (1024 * 1024)) + " MiB";
            throw EFOpenError(FormatText(FailureTexts::kFileTooLarge, FullPath(path), limit));
        }
        throw EFOpenError(FormatText(FailureTexts::kCannotOpenFile, FullPath(path), failure.code().message()));
    }
    return Parse(contents);
}

IniFile IniFile::Parse(std::string_view text)
{
    if (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    IniFile ini;
    Section* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        // For "a=1\r\nb=2", end is 3 and the next line starts at 5. After a last line with no line
        // end, start becomes text.size() + 1, which ends the loop.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trimmed(text.substr(start, end - start));
        // CR LF, LF and CR each end a line.
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);

        if (line.empty() || line.front() == ';')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            ini.sections_.push_back({std::string(Trimmed(line.substr(1, line.size() - 2))), {}});
            // Taken anew after each push_back, which may move the sections and leave the old
            // pointer dangling.
            current = &ini.sections_.back();
            continue;
        }
        if (current == nullptr)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            current->lines.emplace_back(line);
        } else {
            // "a = b = c" is kept as "a=b = c". FindKeyValue compares the key as stored, so no
            // blank may remain before the "=".
            std::string kept(Trimmed(line.substr(0, equals)));
            kept += '=';
            kept += Trimmed(line.substr(equals + 1));
            current->lines.push_back(std::move(kept));
        }
    }
    return ini;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const
{
    for (auto section = sections_.rbegin(); section != sections_.rend(); ++section) {
        if (EqualsIgnoringCase(section->name, name))
            return &*section;
    }
    return nullptr;
}

std::string IniFile::Value(std::string_view section, std::string_view key) const
{
    std::string value;
    if (const Section* found = FindSection(section))
        FindKeyValue(found->lines, key, &value);
    return value;
}

bool FindKeyValue(const std::vector<std::string>& lines, std::string_view key, std::string* value)
{
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        // A line without "=" never matches, even if it equals the key; "key=" matches and gives an
        // empty value.
        if (equals != std::string::npos && EqualsIgnoringCase(std::string_view(line).substr(0, equals), key)) {
            value->assign(line, equals + 1);
            return true;
        }
    }
    // A miss clears what the caller's string held, so no earlier value lingers.
    value->clear();
    return false;
}

}  // namespace platform
