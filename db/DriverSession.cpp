#include "db/DriverSession.h"

#include "platform/Exception.h"
#include "platform/FailureTexts.h"

#include <string>
#include <vector>

DriverSession::~DriverSession()
{
    if (attached)
        api->disconnect(connection);  // its answer changes nothing now
    if (connection)
        api->freeConnection(connection);
    if (driver)
        api->releaseDriver(driver);
}

namespace {

// The codes of the connection's last failure; a kind of code this program
// does not know (from a later driver) is left out.
std::vector<DatabaseStatusItem> StatusOf(const DbxDriverApi& api, DbxConnection* connection)
{
    // A status vector of 20 entries holds no more than 10 codes: this room
    // is enough for every client there is, and a driver's longer list is
    // asked for again.
    std::vector<DbxStatusItem> items(20);
    std::size_t count = api.lastErrorStatus(connection, items.data(), items.size());
    if (count > items.size()) {
        items.resize(count);
        count = api.lastErrorStatus(connection, items.data(), items.size());
    }
    items.resize(count < items.size() ? count : items.size());
    std::vector<DatabaseStatusItem> status;
    for (const DbxStatusItem& item : items) {
        if (item.kind == DBX_STATUS_ERROR)
            status.push_back({DatabaseStatusItem::Kind::Error, item.code, 0});
        else if (item.kind == DBX_STATUS_SYSTEM)
            status.push_back({DatabaseStatusItem::Kind::System, item.code, item.reserved});
    }
    return status;
}

}  // namespace

void DriverSession::Check(DbxResult result) const
{
    if (result == DBX_OK)
        return;
    std::string text(1024, '\0');
    std::size_t length = connection ? api->lastError(connection, text.data(), text.size()) : 0;
    if (length >= text.size()) {
        text.assign(length + 1, '\0');
        length = api->lastError(connection, text.data(), text.size());
    }
    text.resize(length < text.size() ? length : text.size() - 1);
    throw EDatabaseError(text.empty() ? std::string(FailureTexts::kErrorMappingFailed) : text,
                         connection ? StatusOf(*api, connection) : std::vector<DatabaseStatusItem>());
}
