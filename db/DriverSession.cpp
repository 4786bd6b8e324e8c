/*
 * Each teardown step is guarded by its own handle or flag, so a half-finished connect attempt can
 * be destroyed too; the library member unloads only after the destructor body, whose calls go
 * through it.
 */
#include "db/DriverSession.h"

#include "platform/Exception.h"
#include "platform/FailureTexts.h"

#include <string>

DriverSession::~DriverSession()
{
    if (attached)
        api->disconnect(connection);  // its answer changes nothing now
    if (connection)
        api->freeConnection(connection);
    if (driver)
        api->releaseDriver(driver);
}

void DriverSession::Check(DbxResult result) const
{
    if (result == DBX_OK)
        return;
    std::string text(1024, '\0');
    std::size_t length = connection ? api->lastError(connection, text.data(), text.size()) : 0;
    // A length of 1500 does not fit the 1024 bytes, so the driver is asked again with room for
    // 1501.
    if (length >= text.size()) {
        text.assign(length + 1, '\0');
        length = api->lastError(connection, text.data(), text.size());
    }
    text.resize(length < text.size() ? length : text.size() - 1);
    throw EDatabaseError(text.empty() ? std::string(FailureTexts::kErrorMappingFailed) : text);
}
