#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An INI file of single-byte text, read whole.
//
// A UTF-8 byte-order mark at the very start, which Windows editors write, is
// skipped. Lines end at CR LF, LF or CR and are trimmed of leading and
// trailing blanks and control characters; empty lines and lines beginning
// with ";" are skipped. "[name]" opens a section (name trimmed); lines before the first
// section are ignored. A line holding "=" is kept as trimmed key, "=",
// trimmed value (later "=" belong to the value); any other line is kept as
// it stands.
class IniFile {
public:
    struct Section {
        std::string name;
        std::vector<std::string> lines;
    };

    // No definition or registry file comes near this size. A larger file is
    // refused rather than read, so that a path naming something endless
    // cannot exhaust the memory.
    static constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

    // Only a regular file is read: a path that names nothing (the empty path
    // too), a folder, a device or a pipe reads as a file with no sections, at
    // once. A regular
    // file that cannot be read, or that is larger than kMaxFileSize, raises
    // EFOpenError naming its full path.
    static IniFile Read(const std::string& path);
    // As Read, but nullopt where Read finds no regular file.
    static std::optional<IniFile> ReadExisting(const std::string& path);
    static IniFile Parse(std::string_view text);

    // The section of that name, compared without regard to case; when the
    // file holds several, the last one. nullptr when there is none.
    const Section* FindSection(std::string_view name) const;

    // The value of the first line of the section whose key matches `key`
    // without regard to case; empty when the section or the key is missing.
    std::string Value(std::string_view section, std::string_view key) const;

    const std::vector<Section>& Sections() const { return sections_; }

private:
    std::vector<Section> sections_;
};

// The value of the first "key=value" line whose key equals `key` without
// regard to case, and whether there was one. Shared by INI sections and the
// connection's parameter set, which follow the same lookup rule.
bool FindKeyValue(const std::vector<std::string>& lines, std::string_view key, std::string* value);

}  // namespace platform
