// A stand-in for the Firebird client library that tests name as VendorLib.
// Each call the driver makes is forwarded to the real client
// (libfbclient.so.2, loaded on first use); the calls that shape what the
// database sees also leave a record in the file named by
// EMPTYTRIGGER_STATEMENT_LOG, when that is set:
//   "ATTACH <database string>", "PREPARE <statement text>", "EXECUTE",
//   "COMMIT", "COMMIT RETAINING", "ROLLBACK", "DETACH".
// A record is written before the call is forwarded, whatever the call's
// outcome, and ends in one NUL byte, so that statement texts keep their
// CR LF. The file is opened, appended to and closed per record, so that a
// crashing test loses nothing.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The definitions below are the exports; ibase.h declares them.
#pragma GCC visibility push(default)
#include <ibase.h>
#pragma GCC visibility pop

namespace {

void* RealClient()
{
    static void* const handle = [] {
        void* loaded = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!loaded) {
            std::fprintf(stderr, "recordingclient: %s\n", dlerror());
            std::abort();
        }
        return loaded;
    }();
    return handle;
}

// The real client's function of the same name and type as `ours`.
template <typename Function>
Function Real(Function /*ours*/, const char* name)
{
    void* found = dlsym(RealClient(), name);
    if (!found) {
        std::fprintf(stderr, "recordingclient: the client lacks %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

#define FORWARD(function, ...)                                                                                         \
    static const auto real = Real(&function, #function);                                                               \
    return real(__VA_ARGS__)

void Record(const std::string& text)
{
    const char* path = std::getenv("EMPTYTRIGGER_STATEMENT_LOG");
    if (!path || !*path) {
        return;
    }
    const int file = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) {
        return;
    }
    const std::string record = text + '\0';
    [[maybe_unused]] const ssize_t written = write(file, record.data(), record.size());
    close(file);
}

// A length of 0 means the text runs to its NUL, as the client reads it.
std::string TextOf(const char* text, std::size_t length)
{
    if (!text) {
        return {};
    }
    return length == 0 ? std::string(text) : std::string(text, length);
}

}  // namespace

extern "C" {

ISC_STATUS isc_attach_database(ISC_STATUS* status, short nameLength, const ISC_SCHAR* name, isc_db_handle* database,
                               short parametersLength, const ISC_SCHAR* parameters)
{
    Record("ATTACH " + TextOf(name, static_cast<unsigned short>(nameLength)));
    FORWARD(isc_attach_database, status, nameLength, name, database, parametersLength, parameters);
}

ISC_STATUS isc_detach_database(ISC_STATUS* status, isc_db_handle* database)
{
    Record("DETACH");
    FORWARD(isc_detach_database, status, database);
}

ISC_STATUS isc_start_multiple(ISC_STATUS* status, isc_tr_handle* transaction, short count, void* blocks)
{
    FORWARD(isc_start_multiple, status, transaction, count, blocks);
}

ISC_STATUS isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* transaction)
{
    Record("COMMIT");
    FORWARD(isc_commit_transaction, status, transaction);
}

ISC_STATUS isc_commit_retaining(ISC_STATUS* status, isc_tr_handle* transaction)
{
    Record("COMMIT RETAINING");
    FORWARD(isc_commit_retaining, status, transaction);
}

ISC_STATUS isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* transaction)
{
    Record("ROLLBACK");
    FORWARD(isc_rollback_transaction, status, transaction);
}

ISC_STATUS isc_dsql_allocate_statement(ISC_STATUS* status, isc_db_handle* database, isc_stmt_handle* statement)
{
    FORWARD(isc_dsql_allocate_statement, status, database, statement);
}

ISC_STATUS isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* transaction, isc_stmt_handle* statement,
                            unsigned short length, const ISC_SCHAR* sql, unsigned short dialect, XSQLDA* output)
{
    Record("PREPARE " + TextOf(sql, length));
    FORWARD(isc_dsql_prepare, status, transaction, statement, length, sql, dialect, output);
}

ISC_STATUS isc_dsql_describe(ISC_STATUS* status, isc_stmt_handle* statement, unsigned short dialect, XSQLDA* output)
{
    FORWARD(isc_dsql_describe, status, statement, dialect, output);
}

ISC_STATUS isc_dsql_sql_info(ISC_STATUS* status, isc_stmt_handle* statement, short itemsLength, const ISC_SCHAR* items,
                             short bufferLength, ISC_SCHAR* buffer)
{
    FORWARD(isc_dsql_sql_info, status, statement, itemsLength, items, bufferLength, buffer);
}

ISC_STATUS isc_dsql_execute(ISC_STATUS* status, isc_tr_handle* transaction, isc_stmt_handle* statement,
                            unsigned short dialect, const XSQLDA* input)
{
    Record("EXECUTE");
    FORWARD(isc_dsql_execute, status, transaction, statement, dialect, input);
}

ISC_STATUS isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle* statement, unsigned short dialect, const XSQLDA* output)
{
    FORWARD(isc_dsql_fetch, status, statement, dialect, output);
}

ISC_STATUS isc_dsql_free_statement(ISC_STATUS* status, isc_stmt_handle* statement, unsigned short option)
{
    FORWARD(isc_dsql_free_statement, status, statement, option);
}

ISC_STATUS isc_open_blob2(ISC_STATUS* status, isc_db_handle* database, isc_tr_handle* transaction,
                          isc_blob_handle* blob, ISC_QUAD* id, ISC_USHORT parametersLength, const ISC_UCHAR* parameters)
{
    FORWARD(isc_open_blob2, status, database, transaction, blob, id, parametersLength, parameters);
}

ISC_STATUS isc_get_segment(ISC_STATUS* status, isc_blob_handle* blob, unsigned short* length, unsigned short capacity,
                           ISC_SCHAR* buffer)
{
    FORWARD(isc_get_segment, status, blob, length, capacity, buffer);
}

ISC_STATUS isc_close_blob(ISC_STATUS* status, isc_blob_handle* blob)
{
    FORWARD(isc_close_blob, status, blob);
}

ISC_LONG fb_interpret(ISC_SCHAR* buffer, unsigned int capacity, const ISC_STATUS** status)
{
    FORWARD(fb_interpret, buffer, capacity, status);
}

ISC_LONG isc_vax_integer(const ISC_SCHAR* bytes, short length)
{
    FORWARD(isc_vax_integer, bytes, length);
}

}  // extern "C"
