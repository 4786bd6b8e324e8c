// A stand-in for the Firebird client library that tests name as VendorLib.
// Each call the driver makes is forwarded to the real client
// (libfbclient.so.2, loaded on first use, privately, so that no call it
// exports can be found through this library); the calls that shape what the
// database sees also leave a record in the file named by
// EMPTYTRIGGER_STATEMENT_LOG, when that is set:
//   "ATTACH <database string>", "PREPARE <statement text>", "EXECUTE",
//   "COMMIT", "COMMIT RETAINING", "ROLLBACK", "DETACH".
// A record is written before the call is forwarded, whatever the call's
// outcome, and ends in one NUL byte, so that statement texts keep their
// CR LF. The file is opened, appended to and closed per record, so that a
// crashing test loses nothing.
//
// EMPTYTRIGGER_ATTACH_LOG, when set, names a file that gets one record of
// the same form per attach: the attachment's parameter buffer as the driver
// built it, in hexadecimal, with the bytes of a password value replaced by
// '*' (2A).
//
// EMPTYTRIGGER_FAULT makes one call fail without reaching the real client,
// for the failures a real database does not produce at will:
//   <call>:<occurrence>:<status code>
// <call> is a client function's name, or DSQL_close or DSQL_drop for
// isc_dsql_free_statement with that option; <occurrence> counts that call
// from 1, from the first call made after the variable took its present
// value; <status code> is an ISC status code (such as 335544345, "lock
// conflict on no wait transaction"). That one call returns the code with
// the status vector {isc_arg_gds, code, isc_arg_end}, and the statement log
// gets "FAULT" after the call's own record. Every other call is forwarded.
//
// EMPTYTRIGGER_HOLD holds one statement's execution in the middle, for a
// test that acts while the program is busy with it:
//   <occurrence>:<file>
// The <occurrence>th isc_dsql_execute (counted as for EMPTYTRIGGER_FAULT)
// writes "HELD" to the statement log after its own record, then waits until
// <file> exists before it goes on as usual.
//
// EMPTYTRIGGER_ACTION runs a shell command at one call, for what happens
// around the program while it works (its backup's folder removed, say):
//   <call>:<occurrence>:<command>
// <call> and <occurrence> as for EMPTYTRIGGER_FAULT; <command> (the rest of
// the value, colons and all) is run with /bin/sh -c in the program's
// working folder, and waited for, before that call is forwarded (or
// faulted). A malformed setting, or a command that cannot be started, ends
// the test program.
//
// The library is built once per client profile (ClientProfile.h):
// librecordingclient.so is the Firebird 3 client, and
// librecordingclient-<profile>.so each older one, with that generation's
// exports alone, its version texts, and its server generation's refusals.
// A statement the profile's server refuses is logged like any other, and
// fails without reaching the real client.
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/ParameterItems.h"

// The definitions below are the exports; ibase.h declares them. It comes
// first, so that no other header declares them hidden before.
#pragma GCC visibility push(default)
#include <ibase.h>
#pragma GCC visibility pop

#include "tests/support/ClientProfile.h"

extern char** environ;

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

void AppendRecord(const char* variable, const std::string& text)
{
    const char* path = std::getenv(variable);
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

void Record(const std::string& text)
{
    AppendRecord("EMPTYTRIGGER_STATEMENT_LOG", text);
}

// The parameter buffer with the bytes of a password value masked, in
// hexadecimal.
std::string MaskedParameters(const ISC_SCHAR* parameters, short length)
{
    std::string bytes = parameters ? std::string(parameters, static_cast<unsigned short>(length)) : std::string();
    const ParameterItems read = ReadParameterItems(bytes);
    for (const ParameterItem& item : read.items) {
        if (item.tag == isc_dpb_password)
            std::fill_n(bytes.begin() + (item.value.data() - bytes.data()), item.value.size(), '*');
    }
    std::string hex;
    for (const char byte : bytes) {
        hex += "0123456789ABCDEF"[static_cast<unsigned char>(byte) >> 4];
        hex += "0123456789ABCDEF"[static_cast<unsigned char>(byte) & 0xF];
    }
    return hex;
}

// A setting of the form <call>:<occurrence>:<rest>, as EMPTYTRIGGER_FAULT
// and EMPTYTRIGGER_ACTION take it, with the calls of <call> counted since
// the variable took its present value.
struct CallPoint {
    std::string setting;
    std::string call;
    long occurrence = 0;
    std::string rest;
    long calls = 0;
};

[[noreturn]] void Malformed(const char* variable, const std::string& setting, const char* form)
{
    std::fprintf(stderr, "recordingclient: %s=%s is not %s\n", variable, setting.c_str(), form);
    std::abort();
}

// `point` brought up to the present value of `variable`; false when it is
// unset or empty. A malformed setting ends the test program: a hook that
// silently never fires would let a test pass that tested nothing.
bool Read(CallPoint& point, const char* variable, const char* form)
{
    const char* now = std::getenv(variable);
    if (point.setting == (now ? now : "")) {
        return !point.setting.empty();
    }
    point = CallPoint();
    point.setting = now ? now : "";
    if (point.setting.empty()) {
        return false;
    }
    const std::size_t first = point.setting.find(':');
    const std::size_t second = first == std::string::npos ? first : point.setting.find(':', first + 1);
    char* end = nullptr;
    if (second != std::string::npos) {
        point.call = point.setting.substr(0, first);
        point.occurrence = std::strtol(point.setting.c_str() + first + 1, &end, 10);
        point.rest = point.setting.substr(second + 1);
    }
    if (point.call.empty() || end != point.setting.c_str() + second || point.occurrence < 1 || point.rest.empty()) {
        Malformed(variable, point.setting, form);
    }
    return true;
}

// Counts this call of `call`; true when it is the one `point` names.
bool IsThisCall(CallPoint& point, const char* call)
{
    return point.call == call && ++point.calls == point.occurrence;
}

// True when this call of `call` is the one to fail; it then fills `status`.
bool Faulted(const char* call, ISC_STATUS* status)
{
    static CallPoint fault;
    constexpr const char* kForm = "<call>:<occurrence>:<status code>";
    if (!Read(fault, "EMPTYTRIGGER_FAULT", kForm)) {
        return false;
    }
    char* end = nullptr;
    const ISC_STATUS code = std::strtol(fault.rest.c_str(), &end, 10);
    if (*end != '\0' || code == 0) {
        Malformed("EMPTYTRIGGER_FAULT", fault.setting, kForm);
    }
    if (!IsThisCall(fault, call)) {
        return false;
    }
    status[0] = isc_arg_gds;
    status[1] = code;
    status[2] = isc_arg_end;
    Record("FAULT");
    return true;
}

// EMPTYTRIGGER_ACTION's command, when this call of `call` is the one.
void RunAction(const char* call)
{
    static CallPoint action;
    if (!Read(action, "EMPTYTRIGGER_ACTION", "<call>:<occurrence>:<command>") || !IsThisCall(action, call)) {
        return;
    }
    std::string command = action.rest;
    char shell[] = "/bin/sh";
    char option[] = "-c";
    char* arguments[] = {shell, option, command.data(), nullptr};
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, shell, nullptr, nullptr, arguments, environ) != 0 || waitpid(child, &status, 0) != child) {
        std::fprintf(stderr, "recordingclient: cannot run %s\n", command.c_str());
        std::abort();
    }
}

#define FAULT_POINT(call, status)                                                                                      \
    RunAction(call);                                                                                                   \
    if (Faulted(call, status)) {                                                                                       \
        return status[1];                                                                                              \
    }

// Holds this execution while EMPTYTRIGGER_HOLD asks for it (see above). A
// malformed setting ends the test program, as for EMPTYTRIGGER_FAULT.
void HoldIfAsked()
{
    static std::string setting;
    static long calls = 0;
    const char* now = std::getenv("EMPTYTRIGGER_HOLD");
    if (setting != (now ? now : "")) {
        setting = now ? now : "";
        calls = 0;
    }
    if (setting.empty()) {
        return;
    }
    char* end = nullptr;
    const long occurrence = std::strtol(setting.c_str(), &end, 10);
    if (occurrence < 1 || *end != ':' || end[1] == '\0') {
        std::fprintf(stderr, "recordingclient: EMPTYTRIGGER_HOLD=%s is not <occurrence>:<file>\n", setting.c_str());
        std::abort();
    }
    if (++calls != occurrence) {
        return;
    }
    Record("HELD");
    const std::string release = end + 1;
    while (access(release.c_str(), F_OK) != 0) {
        usleep(10000);
    }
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
    AppendRecord("EMPTYTRIGGER_ATTACH_LOG", MaskedParameters(parameters, parametersLength));
    ProfileCheckAttachItems(ThisClientProfile(), parameters, static_cast<unsigned short>(parametersLength));
    FAULT_POINT("isc_attach_database", status);
    FORWARD(isc_attach_database, status, nameLength, name, database, parametersLength, parameters);
}

ISC_STATUS isc_detach_database(ISC_STATUS* status, isc_db_handle* database)
{
    Record("DETACH");
    FAULT_POINT("isc_detach_database", status);
    FORWARD(isc_detach_database, status, database);
}

ISC_STATUS isc_start_multiple(ISC_STATUS* status, isc_tr_handle* transaction, short count, void* blocks)
{
    FAULT_POINT("isc_start_multiple", status);
    FORWARD(isc_start_multiple, status, transaction, count, blocks);
}

ISC_STATUS isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* transaction)
{
    Record("COMMIT");
    FAULT_POINT("isc_commit_transaction", status);
    FORWARD(isc_commit_transaction, status, transaction);
}

ISC_STATUS isc_commit_retaining(ISC_STATUS* status, isc_tr_handle* transaction)
{
    Record("COMMIT RETAINING");
    FAULT_POINT("isc_commit_retaining", status);
    FORWARD(isc_commit_retaining, status, transaction);
}

ISC_STATUS isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* transaction)
{
    Record("ROLLBACK");
    FAULT_POINT("isc_rollback_transaction", status);
    FORWARD(isc_rollback_transaction, status, transaction);
}

ISC_STATUS isc_dsql_allocate_statement(ISC_STATUS* status, isc_db_handle* database, isc_stmt_handle* statement)
{
    FAULT_POINT("isc_dsql_allocate_statement", status);
    FORWARD(isc_dsql_allocate_statement, status, database, statement);
}

ISC_STATUS isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* transaction, isc_stmt_handle* statement,
                            unsigned short length, const ISC_SCHAR* sql, unsigned short dialect, XSQLDA* output)
{
    Record("PREPARE " + TextOf(sql, length));
    FAULT_POINT("isc_dsql_prepare", status);
    if (ProfileRefusesStatement(ThisClientProfile(), sql, length, status)) {
        return status[1];
    }
    FORWARD(isc_dsql_prepare, status, transaction, statement, length, sql, dialect, output);
}

ISC_STATUS isc_dsql_describe(ISC_STATUS* status, isc_stmt_handle* statement, unsigned short dialect, XSQLDA* output)
{
    FAULT_POINT("isc_dsql_describe", status);
    FORWARD(isc_dsql_describe, status, statement, dialect, output);
}

ISC_STATUS isc_dsql_sql_info(ISC_STATUS* status, isc_stmt_handle* statement, short itemsLength, const ISC_SCHAR* items,
                             short bufferLength, ISC_SCHAR* buffer)
{
    FAULT_POINT("isc_dsql_sql_info", status);
    FORWARD(isc_dsql_sql_info, status, statement, itemsLength, items, bufferLength, buffer);
}

ISC_STATUS isc_dsql_execute(ISC_STATUS* status, isc_tr_handle* transaction, isc_stmt_handle* statement,
                            unsigned short dialect, const XSQLDA* input)
{
    Record("EXECUTE");
    HoldIfAsked();
    FAULT_POINT("isc_dsql_execute", status);
    FORWARD(isc_dsql_execute, status, transaction, statement, dialect, input);
}

ISC_STATUS isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle* statement, unsigned short dialect, const XSQLDA* output)
{
    FAULT_POINT("isc_dsql_fetch", status);
    FORWARD(isc_dsql_fetch, status, statement, dialect, output);
}

ISC_STATUS isc_dsql_free_statement(ISC_STATUS* status, isc_stmt_handle* statement, unsigned short option)
{
    FAULT_POINT(option == DSQL_close  ? "DSQL_close"
                : option == DSQL_drop ? "DSQL_drop"
                                      : "isc_dsql_free_statement",
                status);
    FORWARD(isc_dsql_free_statement, status, statement, option);
}

ISC_STATUS isc_open_blob2(ISC_STATUS* status, isc_db_handle* database, isc_tr_handle* transaction,
                          isc_blob_handle* blob, ISC_QUAD* id, ISC_USHORT parametersLength, const ISC_UCHAR* parameters)
{
    FAULT_POINT("isc_open_blob2", status);
    FORWARD(isc_open_blob2, status, database, transaction, blob, id, parametersLength, parameters);
}

ISC_STATUS isc_get_segment(ISC_STATUS* status, isc_blob_handle* blob, unsigned short* length, unsigned short capacity,
                           ISC_SCHAR* buffer)
{
    FAULT_POINT("isc_get_segment", status);
    FORWARD(isc_get_segment, status, blob, length, capacity, buffer);
}

ISC_STATUS isc_close_blob(ISC_STATUS* status, isc_blob_handle* blob)
{
    FAULT_POINT("isc_close_blob", status);
    FORWARD(isc_close_blob, status, blob);
}

#if PROFILE_HAS_FB_INTERPRET
ISC_LONG fb_interpret(ISC_SCHAR* buffer, unsigned int capacity, const ISC_STATUS** status)
{
    FORWARD(fb_interpret, buffer, capacity, status);
}
#endif

// Every client's message call, which is told no room.
ISC_LONG isc_interprete(ISC_SCHAR* buffer, ISC_STATUS** status)
{
    using Interprete = ISC_LONG (*)(ISC_SCHAR*, ISC_STATUS**);
    static const auto real = Real(static_cast<Interprete>(nullptr), "isc_interprete");
    return real(buffer, status);
}

ISC_STATUS isc_database_info(ISC_STATUS* status, isc_db_handle* database, short itemsLength, const ISC_SCHAR* items,
                             short bufferLength, ISC_SCHAR* buffer)
{
    FAULT_POINT("isc_database_info", status);
    static const auto real = Real(&isc_database_info, "isc_database_info");
    const ISC_STATUS result = real(status, database, itemsLength, items, bufferLength, buffer);
    if (result == 0 && bufferLength > 0) {
        ProfileRewriteDatabaseInfo(ThisClientProfile(), buffer, static_cast<unsigned short>(bufferLength));
    }
    return result;
}

#if PROFILE_HAS_CLIENT_VERSION
void isc_get_client_version(ISC_SCHAR* buffer)
{
    if (ProfileClientVersion(ThisClientProfile(), buffer)) {
        return;
    }
    FORWARD(isc_get_client_version, buffer);
}
#endif

// Called from another thread than the attachment's, while that one waits
// in the client: it neither records nor fails on request.
#if PROFILE_HAS_CANCEL
ISC_STATUS fb_cancel_operation(ISC_STATUS* status, isc_db_handle* database, ISC_USHORT option)
{
    FORWARD(fb_cancel_operation, status, database, option);
}
#endif

}  // extern "C"
