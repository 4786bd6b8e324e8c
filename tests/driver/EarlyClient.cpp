// A client library with the calls of the earliest generation the driver
// serves (InterBase 6.x, Firebird 1.0): those the driver uses, and
// isc_interprete and isc_database_info; no fb_interpret,
// isc_get_client_version or fb_cancel_operation. Each call is forwarded to
// the installed client, opened privately so that none of its other calls
// can be found through this library. Like an InterBase client, it refuses an
// attach whose parameter buffer holds an item above the numbers all clients
// share (67), which InterBase reads as items of its own.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

// The definitions below are the exports; ibase.h declares them.
#pragma GCC visibility push(default)
#include <ibase.h>
#pragma GCC visibility pop

namespace {

template <typename Function>
Function Real(const char* name)
{
    static void* const client = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL);
    void* found = client ? dlsym(client, name) : nullptr;
    if (!found) {
        std::fprintf(stderr, "earlyclient: the installed client lacks %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

#define FORWARD(function, ...)                                                                                         \
    static const auto real = Real<decltype(&function)>(#function);                                                     \
    return real(__VA_ARGS__)

constexpr int kLastSharedItem = 67;

// True when a version 1 parameter buffer holds an item above the shared numbers.
bool HoldsLaterItem(const ISC_SCHAR* parameters, short length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(parameters);
    for (int at = 1; at + 1 < length; at += 2 + bytes[at + 1]) {
        if (bytes[at] > kLastSharedItem) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" {

ISC_STATUS isc_attach_database(ISC_STATUS* status, short nameLength, const ISC_SCHAR* name, isc_db_handle* database,
                               short parametersLength, const ISC_SCHAR* parameters)
{
    if (HoldsLaterItem(parameters, parametersLength)) {
        status[0] = isc_arg_gds;
        status[1] = isc_bad_dpb_form;
        status[2] = isc_arg_end;
        return status[1];
    }
    FORWARD(isc_attach_database, status, nameLength, name, database, parametersLength, parameters);
}

ISC_STATUS isc_detach_database(ISC_STATUS* status, isc_db_handle* database)
{
    FORWARD(isc_detach_database, status, database);
}

ISC_STATUS isc_database_info(ISC_STATUS* status, isc_db_handle* database, short itemsLength, const ISC_SCHAR* items,
                             short bufferLength, ISC_SCHAR* buffer)
{
    FORWARD(isc_database_info, status, database, itemsLength, items, bufferLength, buffer);
}

ISC_STATUS isc_start_multiple(ISC_STATUS* status, isc_tr_handle* transaction, short count, void* blocks)
{
    FORWARD(isc_start_multiple, status, transaction, count, blocks);
}

ISC_STATUS isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* transaction)
{
    FORWARD(isc_commit_transaction, status, transaction);
}

ISC_STATUS isc_commit_retaining(ISC_STATUS* status, isc_tr_handle* transaction)
{
    FORWARD(isc_commit_retaining, status, transaction);
}

ISC_STATUS isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* transaction)
{
    FORWARD(isc_rollback_transaction, status, transaction);
}

ISC_STATUS isc_dsql_allocate_statement(ISC_STATUS* status, isc_db_handle* database, isc_stmt_handle* statement)
{
    FORWARD(isc_dsql_allocate_statement, status, database, statement);
}

ISC_STATUS isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* transaction, isc_stmt_handle* statement,
                            unsigned short length, const ISC_SCHAR* sql, unsigned short dialect, XSQLDA* output)
{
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

// The one message call of the early clients: no room is given.
ISC_LONG isc_interprete(ISC_SCHAR* buffer, ISC_STATUS** status)
{
    using Interprete = ISC_LONG (*)(ISC_SCHAR*, ISC_STATUS**);
    static const auto real = Real<Interprete>("isc_interprete");
    return real(buffer, status);
}

}  // extern "C"
