/*
 * Splits the log's NUL-terminated records back into strings and picks statement texts or an
 * integer parameter out of them. Both readers share one splitter, which reports a cut-off tail as
 * nullopt; the strict reader turns that into an exception.
 */
#include "tests/support/StatementLog.h"

#include "tests/support/ParameterItems.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::string_view kPrepare = "PREPARE ";

// The old file goes before the variable points at it, so that the log holds
// only what this scope records.
std::filesystem::path Emptied(std::filesystem::path path)
{
    std::filesystem::remove(path);
    return path;
}

}  // namespace

std::optional<std::vector<std::string>> ReadWholeRecords(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> records;
    std::size_t start = 0;
    for (std::size_t end = content.find('\0'); end != std::string::npos; end = content.find('\0', start)) {
        records.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    // start stands just past the last NUL: "A", NUL, "B" leaves 2 against a size of 3, so nullopt;
    // a missing or empty file gives 0 and 0, so an empty list.
    if (start != content.size())
        return std::nullopt;
    return records;
}

std::vector<std::string> ReadStatementLog(const std::filesystem::path& path)
{
    std::optional<std::vector<std::string>> records = ReadWholeRecords(path);
    if (!records)
        throw std::runtime_error("Statement log " + path.string() + " ends inside a record");
    return std::move(*records);
}

std::vector<std::string> PreparedStatements(const std::vector<std::string>& records)
{
    std::vector<std::string> statements;
    for (const std::string& record : records) {
        if (record.starts_with(kPrepare)) {
            statements.push_back(record.substr(kPrepare.size()));
        }
    }
    return statements;
}

std::optional<std::int32_t> IntegerParameter(const std::string& hexBuffer, int tag)
{
    std::string buffer;
    // Two digits make one byte, so "1C" becomes 28; an odd last digit is dropped.
    for (std::size_t at = 0; at + 1 < hexBuffer.size(); at += 2)
        buffer += static_cast<char>(std::stoi(hexBuffer.substr(at, 2), nullptr, 16));
    const ParameterItems read = ReadParameterItems(buffer);
    for (const ParameterItem& item : read.items) {
        // The first item with the tag decides, even when its value is not four bytes long and the
        // result is nullopt.
        if (item.tag == tag)
            return IntegerValue(item.value);
    }
    return std::nullopt;
}

// path_ must stay declared before variable_, which is built from its string.
ScopedStatementLog::ScopedStatementLog(std::filesystem::path path, const char* variable)
    : path_(Emptied(std::move(path))), variable_(variable, path_.string())
{
}
