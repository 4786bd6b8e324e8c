#include "db/SqlStatement.h"

#include "db/DriverSession.h"
#include "db/SqlConnection.h"
#include "platform/Text.h"

namespace {

// A round trip of the statement, reported to the connection's watch.
WatchedCall RoundTrip(const TSQLConnection* connection)
{
    return WatchedCall(connection ? connection->CallWatch() : nullptr, DriverCallWatch::Call::Statement);
}

}  // namespace

SqlStatement::SqlStatement(TSQLConnection& connection, DriverSession& session, DbxStatement* handle)
    : connection_(&connection), session_(&session), handle_(handle)
{
}

SqlStatement::~SqlStatement()
{
    // Null once the connection has discarded the statement; the connection may no longer exist
    // then.
    if (!connection_)
        return;
    connection_->Unregister(*this);
    Discard();
}

void SqlStatement::Discard() noexcept
{
    if (handle_) {
        // Freeing ends the driver's transaction for the statement: a round
        // trip like any other.
        const WatchedCall call = RoundTrip(connection_);
        session_->api->freeStatement(handle_);
    }
    handle_ = nullptr;
    session_ = nullptr;
    connection_ = nullptr;
}

const DbxDriverApi& SqlStatement::Api() const
{
    return *session_->api;
}

bool SqlStatement::Execute()
{
    int hasCursor = 0;
    const WatchedCall call = RoundTrip(connection_);
    connection_->Check(Api().execute(handle_, &hasCursor));
    return hasCursor != 0;
}

bool SqlStatement::Fetch()
{
    int gotRow = 0;
    const WatchedCall call = RoundTrip(connection_);
    connection_->Check(Api().fetch(handle_, &gotRow));
    return gotRow != 0;
}

void SqlStatement::CloseCursor()
{
    const WatchedCall call = RoundTrip(connection_);
    connection_->Check(Api().closeCursor(handle_));
}

int SqlStatement::ColumnIndex(std::string_view name) const
{
    const int count = Api().columnCount(handle_);
    for (int i = 0; i < count; ++i) {
        const char* columnName = Api().columnName(handle_, i);
        // With duplicate column names the first one wins.
        if (columnName && platform::EqualsIgnoringCase(columnName, name))
            return i;
    }
    return -1;
}

bool SqlStatement::IsNull(int column) const
{
    // Stays NULL if the driver leaves the flag unset.
    int isNull = 1;
    connection_->Check(Api().columnIsNull(handle_, column, &isNull));
    return isNull != 0;
}

std::string SqlStatement::Text(int column) const
{
    const char* text = nullptr;
    std::size_t length = 0;
    // A BLOB column's text is read from the server here.
    const WatchedCall call = RoundTrip(connection_);
    connection_->Check(Api().columnText(handle_, column, &text, &length));
    return text ? std::string(text, length) : std::string();
}

std::optional<std::string> SqlStatement::ValueOf(std::string_view name) const
{
    const int index = ColumnIndex(name);
    if (index < 0 || IsNull(index))
        return std::nullopt;
    return Text(index);
}
