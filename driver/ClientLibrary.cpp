#include "driver/ClientLibrary.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "driver/StatusVector.h"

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
bool ShowsAttachmentLost(const std::vector<DbxStatusItem>& status)
{
    return std::any_of(status.begin(), status.end(), [](const DbxStatusItem& item) {
        return item.kind == DBX_STATUS_ERROR && std::find(std::begin(kLostAttachment), std::end(kLostAttachment),
                                                          item.code) != std::end(kLostAttachment);
    });
}

// A line as the client wrote it, without the line ends and blanks it may
// end in: the clients before Firebird 2.5 pass an operating system's text
// on as the system words it, which on Windows ends in a line end or more
// ("Connection refused.\r\r\n\r\n"), and a line end inside the text
// would show as an empty line.
std::string_view TrimmedLine(std::string_view line)
{
    const std::size_t end = line.find_last_not_of(" \t\r\n");
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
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
    ResolveOptional(databaseInfo, "isc_database_info");
    ResolveOptional(cancelOperation, "fb_cancel_operation");
    ResolveOptional(interpret_, "fb_interpret");
    ResolveOptional(interpretUnbounded_, "isc_interprete");
    if (!interpret_ && !interpretUnbounded_) {
        throw DriverError("The client library lacks isc_interprete");
    }
    path_ = library_->FilePath();
    ReadVersion();
}

// The client's own word for its generation. The call came with Firebird 1.5
// and InterBase 7; a client without it is of the generation before, and so
// is a gds32.dll stub of early Firebird 1.5 installations, which forwarded
// only the older calls: without a text there is nothing more to read. Its
// numeric twin isc_get_client_major_version is no help: the Firebird
// clients answer 6, the InterBase version Firebird started from (2.0.0
// alone its own 2).
void ClientLibrary::ReadVersion()
{
    decltype(&isc_get_client_version) clientVersion = nullptr;
    ResolveOptional(clientVersion, "isc_get_client_version");
    generationName_ = generation_.Name();
    if (!clientVersion) {
        return;
    }
    // The call copies the text without a length: the room is many times
    // that of the longest text a client gives ("LI-V6.3.11.33637 Firebird
    // 3.0" and the like), and its end is made sure of.
    char text[1024] = {};
    clientVersion(text);
    text[sizeof text - 1] = '\0';
    versionText_ = text;
    generation_ = Generation::FromVersionText(versionText_);
    generationName_ = generation_.Name();
}

template <typename Function>
void ClientLibrary::Resolve(Function& function, const char* name)
{
    ResolveOptional(function, name);
    if (!function) {
        throw DriverError(std::string("The client library lacks ") + name);
    }
}

template <typename Function>
void ClientLibrary::ResolveOptional(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(library_->Find(name));
}

std::string ClientLibrary::Message(const ISC_STATUS* status) const
{
    // isc_interprete is told no room. The clients' own printing of a status
    // vector gives it 1024 bytes a line, and Firebird's version of the call
    // writes no more than that; the older clients format a line without a
    // bound, so that a long argument (a file name) may run past that room:
    // they are given four times as much.
    char line[4096];
    const ISC_STATUS* cursor = status;
    const auto next = [&] {
        if (interpret_) {
            return interpret_(line, 1024, &cursor) > 0;
        }
        // The call's pointer is not to const for old callers' sake; it only
        // reads the vector.
        ISC_STATUS* unbounded = const_cast<ISC_STATUS*>(cursor);
        const bool more = interpretUnbounded_(line, &unbounded) > 0;
        cursor = unbounded;
        return more;
    };
    std::string text;
    while (next()) {
        // A line of blanks alone says nothing, and would show as an empty
        // line.
        const std::string_view trimmed = TrimmedLine(line);
        if (trimmed.empty()) {
            continue;
        }
        if (!text.empty()) {
            text += '\n';
        }
        text += trimmed;
    }
    return text;
}

DriverError ClientLibrary::Failure(const ISC_STATUS* status) const
{
    std::vector<DbxStatusItem> items = ReadStatusItems(status);
    const bool lost = ShowsAttachmentLost(items);
    return DriverError(Message(status), lost, std::move(items));
}

}  // namespace interbase
