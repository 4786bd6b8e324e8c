// A client library whose attach fails with status vectors the installed
// client never gives, for what the driver makes of them: the database
// name picks the vector. Every other call is the installed client's: the
// library is linked to it, and the driver, which finds its calls in this
// library, finds them there.
//
//   "old-windows-refusal"  a refused port as a client before Firebird 2.5
//       gives it on Windows: the two network codes, then the system's
//       number, WSAECONNREFUSED, which that client's message call words as
//       the system does, line ends and all ("Connection refused.\r\r\n\r\n",
//       as such a client was seen to give it). This library's message call
//       does the same, and gives every other message as the installed
//       client words it.
//   "blank-line"  a message of blanks and line ends alone between two
//       others.
//   "every-kind"  one entry of each argument kind, up to a warning.
// Any other name fails with isc_bad_db_format.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#pragma GCC visibility push(default)
#include <ibase.h>
#pragma GCC visibility pop

namespace {

ISC_STATUS Text(const char* text)
{
    return reinterpret_cast<ISC_STATUS>(text);
}

const ISC_STATUS kOldWindowsRefusal[] = {
    isc_arg_gds,         isc_network_error, isc_arg_string, Text("127.0.0.1"), isc_arg_gds,
    isc_net_connect_err, isc_arg_win32,     10061,          isc_arg_end,
};

const ISC_STATUS kBlankLine[] = {
    isc_arg_gds,     isc_network_error, isc_arg_string,   Text("127.0.0.1"), isc_arg_interpreted,
    Text(" \t\r\n"), isc_arg_gds,       isc_net_read_err, isc_arg_end,
};

const ISC_STATUS kEveryKind[] = {
    isc_arg_gds,
    isc_io_error,
    isc_arg_cstring,
    4,
    Text("open"),
    isc_arg_string,
    Text("x.fdb"),
    isc_arg_gds,
    isc_io_open_err,
    isc_arg_win32,
    3,
    isc_arg_number,
    7,
    isc_arg_unix,
    2,
    isc_arg_sql_state,
    Text("08001"),
    isc_arg_warning,
    isc_dsql_error,
    isc_arg_end,
};

template <std::size_t N>
ISC_STATUS Fail(ISC_STATUS* status, const ISC_STATUS (&vector)[N])
{
    static_assert(sizeof vector <= sizeof(ISC_STATUS_ARRAY));
    std::memcpy(status, vector, sizeof vector);
    return status[1];
}

}  // namespace

extern "C" {

ISC_STATUS isc_attach_database(ISC_STATUS* status, short, const ISC_SCHAR* name, isc_db_handle*, short,
                               const ISC_SCHAR*)
{
    if (std::strcmp(name, "old-windows-refusal") == 0) {
        return Fail(status, kOldWindowsRefusal);
    }
    if (std::strcmp(name, "blank-line") == 0) {
        return Fail(status, kBlankLine);
    }
    if (std::strcmp(name, "every-kind") == 0) {
        return Fail(status, kEveryKind);
    }
    const ISC_STATUS other[] = {isc_arg_gds, isc_bad_db_format, isc_arg_string, Text(name), isc_arg_end};
    return Fail(status, other);
}

ISC_LONG fb_interpret(ISC_SCHAR* buffer, unsigned int capacity, const ISC_STATUS** status)
{
    if ((*status)[0] == isc_arg_win32 && (*status)[1] == 10061) {
        *status += 2;
        return std::snprintf(buffer, capacity, "%s", "Connection refused.\r\r\n\r\n");
    }
    static const auto installed = reinterpret_cast<decltype(&fb_interpret)>(
        dlsym(dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL), "fb_interpret"));
    if (!installed) {
        std::abort();
    }
    return installed(buffer, capacity, status);
}

}  // extern "C"
