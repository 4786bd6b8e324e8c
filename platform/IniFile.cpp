#include "platform/IniFile.h"

#include "platform/Exception.h"
#include "platform/FailureTexts.h"
#include "platform/FullPath.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {
namespace {

[[noreturn]] void RaiseCannotOpen(const std::string& path, int error)
{
    throw EFOpenError(FormatText(FailureTexts::kCannotOpenFile, {FullPath(path), std::strerror(error)}));
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Appends the file's bytes to `contents`; false when there is no file at
// that path, which the caller reads as a file without sections.
bool ReadWholeFile(const std::string& path, std::string* contents)
{
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return false;
        RaiseCannotOpen(path, error);
    }
    char buffer[8192];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        contents->append(buffer, count);
    // A directory opens on POSIX systems and only fails when it is read.
    if (std::ferror(file.get()))
        RaiseCannotOpen(path, errno);
    return true;
}

}  // namespace

IniFile IniFile::Read(const std::string& path)
{
    std::string contents;
    if (!ReadWholeFile(path, &contents))
        return IniFile();
    return Parse(contents);
}

IniFile IniFile::Parse(std::string_view text)
{
    IniFile ini;
    Section* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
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
            current = &ini.sections_.back();
            continue;
        }
        if (current == nullptr)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            current->lines.emplace_back(line);
        } else {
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
        if (equals != std::string::npos && EqualsIgnoringCase(std::string_view(line).substr(0, equals), key)) {
            value->assign(line, equals + 1);
            return true;
        }
    }
    value->clear();
    return false;
}

}  // namespace platform
