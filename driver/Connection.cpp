#include "driver/Connection.h"

#include <algorithm>
#include <cstring>

#include "driver/Statement.h"
#include "platform/CodePage.h"

namespace interbase {

Connection::~Connection()
{
    Disconnect();
}

void Connection::Connect(const std::string& database, const std::string& user, const std::string& password)
{
    const std::string name = options_.DatabaseString(database);
    const std::string parameters = options_.AttachParameters(user, password);
    // Even a UTF-8 file name goes through the character set of the thread's
    // locale on its way to the file system, once in the client and once in
    // an embedded engine, and each fixes that set at its first conversion
    // for the life of the process. Under C, the locale of a program that
    // never set one, no name with a letter beyond ASCII would open.
    const platform::ScopedUtf8Locale utf8;
    // Length 0: the client takes the name up to its NUL.
    client_.Check(client_.attachDatabase, static_cast<short>(0), name.c_str(), &database_,
                  static_cast<short>(parameters.size()), parameters.data());
}

void Connection::Disconnect() noexcept
{
    for (Statement* statement : statements_) {
        statement->Release();
    }
    if (database_ != 0) {
        ClientLibrary::Attempt(client_.detachDatabase, &database_);
        database_ = 0;
    }
}

// A negative size is no limit at all.
void Connection::SetBlobSize(std::int32_t kilobytes)
{
    blobLimit_ = kilobytes < 0 ? SIZE_MAX : static_cast<std::size_t>(kilobytes) * 1024;
}

void Connection::RecordFailure(const char* text) noexcept
{
    try {
        lastError_ = text;
    } catch (const std::exception&) {
        lastError_.clear();
    }
}

std::size_t Connection::LastError(char* buffer, std::size_t capacity) const
{
    if (buffer && capacity > 0) {
        const std::size_t copied = std::min(lastError_.size(), capacity - 1);
        std::memcpy(buffer, lastError_.data(), copied);
        buffer[copied] = '\0';
    }
    return lastError_.size();
}

void Connection::Register(Statement* statement)
{
    statements_.push_back(statement);
}

void Connection::Unregister(Statement* statement)
{
    std::erase(statements_, statement);
}

}  // namespace interbase
