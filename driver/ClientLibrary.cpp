#include "driver/ClientLibrary.h"

#include <algorithm>
#include <iterator>

namespace interbase {

namespace {

// The client's codes for an attachment that is gone for good: the server or
// the network went away, or the attachment or its database was shut down.
// After any of them the client keeps the handles but nothing on them will
// work again.
constexpr ISC_STATUS kLostAttachment[] = {
    isc_network_error, isc_net_read_err, isc_net_write_err,       isc_conn_lost,     isc_lost_db_connection,
    isc_att_shutdown,  isc_shutdown,     isc_net_server_shutdown, isc_bad_db_handle,
};

// Any code of the vector counts, not only the first: the client may put a
// general network error before the one that says what happened.
bool ShowsAttachmentLost(const ISC_STATUS* status)
{
    std::size_t at = 0;
    while (at + 1 < ISC_STATUS_LENGTH && status[at] != isc_arg_end) {
        const ISC_STATUS kind = status[at];
        if (kind == isc_arg_gds && std::find(std::begin(kLostAttachment), std::end(kLostAttachment), status[at + 1]) !=
                                       std::end(kLostAttachment)) {
            return true;
        }
        // A counted string takes a length and a pointer; every other
        // argument one value.
        at += kind == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

}  // namespace

ClientLibrary::ClientLibrary(const std::string& fileName)
    // Found like the driver itself: a bare name beside the program first.
    // The library's symbols stay out of the process's global scope, so a
    // second client (or a recording stand-in) loaded by someone else never
    // resolves against this one. It stays mapped after the driver lets go:
    // the Firebird client starts threads of its own (and with the embedded
    // engine, the engine's), which must not lose their code when a failed
    // connect attempt releases the driver.
    : library_(platform::SharedLibrary::Load(fileName, platform::SharedLibrary::Lifetime::WholeProcess))
{
    if (!library_) {
        throw DriverError("Unable to load " + fileName);
    }
    Resolve(attachDatabase, "isc_attach_database");
    Resolve(detachDatabase, "isc_detach_database");
    Resolve(startMultiple, "isc_start_multiple");
    Resolve(commitTransaction, "isc_commit_transaction");
    Resolve(commitRetaining, "isc_commit_retaining");
    Resolve(rollbackTransaction, "isc_rollback_transaction");
    Resolve(dsqlAllocateStatement, "isc_dsql_allocate_statement");
    Resolve(dsqlPrepare, "isc_dsql_prepare");
    Resolve(dsqlDescribe, "isc_dsql_describe");
    Resolve(dsqlSqlInfo, "isc_dsql_sql_info");
    Resolve(dsqlExecute, "isc_dsql_execute");
    Resolve(dsqlFetch, "isc_dsql_fetch");
    Resolve(dsqlFreeStatement, "isc_dsql_free_statement");
    Resolve(openBlob2, "isc_open_blob2");
    Resolve(getSegment, "isc_get_segment");
    Resolve(closeBlob, "isc_close_blob");
    Resolve(interpret, "fb_interpret");
}

template <typename Function>
void ClientLibrary::Resolve(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(library_->Find(name));
    if (!function) {
        throw DriverError(std::string("The client library lacks ") + name);
    }
}

std::string ClientLibrary::Message(const ISC_STATUS* status) const
{
    std::string text;
    char line[1024];
    const ISC_STATUS* cursor = status;
    while (interpret(line, sizeof line, &cursor) > 0) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    }
    return text;
}

DriverError ClientLibrary::Failure(const ISC_STATUS* status) const
{
    return DriverError(Message(status), ShowsAttachmentLost(status));
}

}  // namespace interbase
