#include "driver/ClientLibrary.h"

namespace interbase {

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
    Resolve(vaxInteger, "isc_vax_integer");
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

}  // namespace interbase
