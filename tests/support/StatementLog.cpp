#include "tests/support/StatementLog.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

constexpr const char* kVariable = "EMPTYTRIGGER_STATEMENT_LOG";
constexpr std::string_view kPrepare = "PREPARE ";

}  // namespace

std::vector<std::string> ReadStatementLog(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> records;
    std::size_t start = 0;
    for (std::size_t end = content.find('\0'); end != std::string::npos; end = content.find('\0', start)) {
        records.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    if (start != content.size()) {
        throw std::runtime_error("Statement log " + path.string() + " ends inside a record");
    }
    return records;
}

std::vector<std::string> PreparedStatements(const std::vector<std::string>& records) {
    std::vector<std::string> statements;
    for (const std::string& record : records) {
        if (record.starts_with(kPrepare)) {
            statements.push_back(record.substr(kPrepare.size()));
        }
    }
    return statements;
}

ScopedStatementLog::ScopedStatementLog(std::filesystem::path path) : path_(std::move(path)) {
    if (const char* previous = std::getenv(kVariable)) {
        previous_ = previous;
    }
    std::filesystem::remove(path_);
    setenv(kVariable, path_.c_str(), 1);
}

ScopedStatementLog::~ScopedStatementLog() {
    if (previous_) {
        setenv(kVariable, previous_->c_str(), 1);
    } else {
        unsetenv(kVariable);
    }
}
