/* The Windows database client (fbclient.dll, or gds32.dll as InterBase named
 * it) for tests of the Windows program under Wine, where no Windows client is
 * at hand. It is a Winelib builtin: the Windows program calls its exports in
 * the Windows conventions, and each one hands the call to Debian's Linux
 * client of the same processor, libfbclient.so.2, so that the program reaches
 * a real database.
 *
 * The calls' arguments need no translation: every type they pass has the same
 * size and layout on Win64 (LLP64) and Linux x86_64 (LP64), and on Win32 and
 * Linux i386 (ILP32). ISC_STATUS is pointer-sized, handles are 32-bit,
 * ISC_LONG is 32-bit, and XSQLDA/XSQLVAR hold only shorts, chars and
 * pointers. Only the database name is translated: a Windows program names a
 * local database by a drive-letter path, which the Linux client would read as
 * "host:path".
 *
 * It is built once per client profile (tests/support/ClientProfile.h): the
 * list of exports of each (made by CMake from fbclient.exports) holds
 * none of the calls the driver looks for that the generation's client
 * lacked, and the code takes on that
 * generation's version texts, its server's answers and refusals. Where
 * STANDIN_PROFILE_LOG names a file, each attach appends the profile's name
 * and a line end to it, so that a test can tell which profile served. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Wine's headers need windef.h first. */
#include <windef.h>

#include <winbase.h>
#include <winnls.h>

/* winegcc defines _WIN32, which would make ibase.h declare the Linux library's
 * functions __stdcall (= ms_abi here); they are plain System V functions. */
#undef WIN32
#undef _WIN32
#undef __WIN32__
#include <ibase.h>

#include "tests/support/ClientProfile.h"

/* The Windows conventions of the client's exports: on x64 every call (varargs ones too) takes the
 * Microsoft x64 convention; on x86 the client's functions are __stdcall, its varargs ones __cdecl. */
#if defined(__x86_64__)
#define FBW __attribute__((__ms_abi__))
#define FBW_VARARGS __attribute__((__ms_abi__))
typedef __builtin_ms_va_list windows_va_list;
#define windows_va_start __builtin_ms_va_start
#define windows_va_end __builtin_ms_va_end
#else
#include <stdarg.h>
#define FBW __attribute__((__stdcall__))
#define FBW_VARARGS __attribute__((__cdecl__))
typedef va_list windows_va_list;
#define windows_va_start va_start
#define windows_va_end va_end
#endif

/* Wine names files through the prefix's dosdevices/c: links, and Firebird reads the colon in
 * such a path as a host separator: resolve the longest existing folder to its real path.
 * The file itself may not exist yet (the client reports that with the real name). */
static char* real_path_of(char* absolute)
{
    for (char* cut = absolute + strlen(absolute); cut > absolute;) {
        do
            --cut;
        while (cut > absolute && *cut != '/');
        char kept = *cut;
        *cut = 0;
        char* folder = realpath(cut == absolute ? "/" : absolute, NULL);
        *cut = kept;
        if (folder) {
            const char* base = strcmp(folder, "/") ? folder : "";
            char* joined = malloc(strlen(base) + strlen(cut) + 1);
            if (joined)
                strcat(strcpy(joined, base), cut);
            free(folder);
            return joined;
        }
    }
    return NULL;
}

/* A Windows program names local databases by drive-letter paths ("Z:\\tmp\\t.fdb");
 * the Linux client would read "Z" as a host name. */
static int is_drive_path(const char* name, size_t len)
{
    return len >= 3 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) && name[1] == ':' &&
           (name[2] == '\\' || name[2] == '/');
}

/* Whether the attachment's parameters say that the file name is UTF-8 (isc_dpb_utf8_filename), as
 * the Windows client reads them; else the name is in the ANSI code page. Version 1: a version
 * byte, then items of a tag, a length byte and the value. */
static UINT code_page_of_name(short dpb_length, const ISC_SCHAR* dpb)
{
    for (int at = 1; at + 1 < dpb_length; at += 2 + (unsigned char)dpb[at + 1]) {
        if (dpb[at] == isc_dpb_utf8_filename)
            return CP_UTF8;
    }
    return CP_ACP;
}

/* NULL when Wine has no such drive or folder. */
static char* unix_path_of(const char* name, size_t len, UINT code_page)
{
    int wide_len = MultiByteToWideChar(code_page, 0, name, (int)len, NULL, 0);
    WCHAR* wide = calloc((size_t)wide_len + 1, sizeof(WCHAR));
    if (!wide)
        return NULL;
    MultiByteToWideChar(code_page, 0, name, (int)len, wide, wide_len);
    char* dos_device_path = wine_get_unix_file_name(wide);
    free(wide);
    if (!dos_device_path)
        return NULL;
    char* unix_name = real_path_of(dos_device_path);
    HeapFree(GetProcessHeap(), 0, dos_device_path);
    if (unix_name && strchr(unix_name, ':')) { /* an unmapped drive stays a dosdevices/q: link */
        free(unix_name);
        unix_name = NULL;
    }
    return unix_name;
}

/* What the Windows client answers for a file that is not there; the name must outlive the call
 * because the status vector points at it. */
static ISC_STATUS report_missing_file(ISC_STATUS* status, const char* name, size_t len)
{
    static __thread char file[1024];
    snprintf(file, sizeof file, "%.*s", (int)len, name);
    ISC_STATUS* s = status;
    *s++ = isc_arg_gds;
    *s++ = isc_io_error;
    *s++ = isc_arg_string;
    *s++ = (ISC_STATUS) "CreateFile (open)";
    *s++ = isc_arg_string;
    *s++ = (ISC_STATUS)file;
    *s++ = isc_arg_gds;
    *s++ = isc_io_open_err;
    *s = isc_arg_end;
    return status[1];
}

/* Holding a call, for tests that act while the program waits in the client (the end of the log-on
 * during a statement, say). STANDIN_HOLD_CALLS names exports, separated by commas, and
 * STANDIN_HOLD_EVENTS a prefix of event names: at the first call of a named export the stand-in
 * sets the event "<prefix>.<export>.held", waits until the test sets "<prefix>.<export>.release",
 * and then makes the call. Events that the test has not made hold nothing. */
static void hold_first_call(const char* export_name, int* called_before)
{
    char calls[256];
    char prefix[128];
    char name[512];
    if (*called_before)
        return;
    *called_before = 1;
    if (!GetEnvironmentVariableA("STANDIN_HOLD_CALLS", calls, sizeof calls) ||
        !GetEnvironmentVariableA("STANDIN_HOLD_EVENTS", prefix, sizeof prefix))
        return;
    int listed = 0;
    for (char* call = strtok(calls, ","); call && !listed; call = strtok(NULL, ","))
        listed = strcmp(call, export_name) == 0;
    if (!listed)
        return;
    snprintf(name, sizeof name, "%s.%s.held", prefix, export_name);
    HANDLE held = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
    snprintf(name, sizeof name, "%s.%s.release", prefix, export_name);
    HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, name);
    if (held && release) {
        SetEvent(held);
        WaitForSingleObject(release, INFINITE);
    }
    if (held)
        CloseHandle(held);
    if (release)
        CloseHandle(release);
}

#define HOLD_FIRST_CALL(export_name)                                                                                   \
    do {                                                                                                               \
        static int called_before;                                                                                      \
        hold_first_call(export_name, &called_before);                                                                  \
    } while (0)

static void log_profile(void)
{
    char path[MAX_PATH];
    const DWORD named = GetEnvironmentVariableA("STANDIN_PROFILE_LOG", path, sizeof path);
    if (named == 0 || named >= sizeof path)
        return;
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    char line[64];
    const int length = snprintf(line, sizeof line, "%s\n", ThisClientProfile()->name);
    DWORD written = 0;
    WriteFile(file, line, (DWORD)length, &written, NULL);
    CloseHandle(file);
}

FBW ISC_STATUS fbw_isc_attach_database(ISC_STATUS* status, short name_length, const ISC_SCHAR* name, isc_db_handle* db,
                                       short dpb_length, const ISC_SCHAR* dpb)
{
    log_profile();
    ProfileCheckAttachItems(ThisClientProfile(), dpb, dpb ? (unsigned short)dpb_length : 0);
    size_t len = name_length ? (size_t)name_length : strlen(name);
    if (!is_drive_path(name, len))
        return isc_attach_database(status, name_length, name, db, dpb_length, dpb);
    char* unix_name = unix_path_of(name, len, code_page_of_name(dpb_length, dpb));
    if (!unix_name)
        return report_missing_file(status, name, len);
    ISC_STATUS rc = isc_attach_database(status, 0, unix_name, db, dpb_length, dpb);
    free(unix_name);
    return rc;
}

FBW ISC_STATUS fbw_isc_detach_database(ISC_STATUS* s, isc_db_handle* db)
{
    HOLD_FIRST_CALL("isc_detach_database");
    return isc_detach_database(s, db);
}

FBW ISC_STATUS fbw_isc_database_info(ISC_STATUS* s, isc_db_handle* db, short il, const ISC_SCHAR* items, short bl,
                                     ISC_SCHAR* buf)
{
    ISC_STATUS rc = isc_database_info(s, db, il, items, bl, buf);
    if (rc == 0 && bl > 0)
        ProfileRewriteDatabaseInfo(ThisClientProfile(), buf, (unsigned short)bl);
    return rc;
}

FBW ISC_STATUS fbw_isc_start_multiple(ISC_STATUS* s, isc_tr_handle* tr, short count, void* teb)
{
    return isc_start_multiple(s, tr, count, teb);
}

/* The varargs form: after the count, one database handle, TPB length and TPB per database. The Linux
 * client's own varargs function cannot take on a list in the Windows convention, so they go to its
 * isc_start_multiple in its block layout. */
FBW_VARARGS ISC_STATUS fbw_isc_start_transaction(ISC_STATUS* s, isc_tr_handle* tr, short count, ...)
{
    if (count < 1) {
        s[0] = isc_arg_gds;
        s[1] = isc_bad_teb_form;
        s[2] = isc_arg_end;
        return s[1];
    }
    struct {
        isc_db_handle* database;
        int tpb_length;
        const ISC_SCHAR* tpb;
    } blocks[count];
    windows_va_list arguments;
    windows_va_start(arguments, count);
    for (short i = 0; i < count; ++i) {
        blocks[i].database = __builtin_va_arg(arguments, isc_db_handle*);
        blocks[i].tpb_length = __builtin_va_arg(arguments, int);
        blocks[i].tpb = __builtin_va_arg(arguments, const ISC_SCHAR*);
    }
    windows_va_end(arguments);
    return isc_start_multiple(s, tr, count, blocks);
}

FBW ISC_STATUS fbw_isc_commit_transaction(ISC_STATUS* s, isc_tr_handle* tr)
{
    return isc_commit_transaction(s, tr);
}

FBW ISC_STATUS fbw_isc_commit_retaining(ISC_STATUS* s, isc_tr_handle* tr)
{
    return isc_commit_retaining(s, tr);
}

FBW ISC_STATUS fbw_isc_rollback_transaction(ISC_STATUS* s, isc_tr_handle* tr)
{
    return isc_rollback_transaction(s, tr);
}

FBW ISC_STATUS fbw_isc_dsql_allocate_statement(ISC_STATUS* s, isc_db_handle* db, isc_stmt_handle* st)
{
    return isc_dsql_allocate_statement(s, db, st);
}

FBW ISC_STATUS fbw_isc_dsql_prepare(ISC_STATUS* s, isc_tr_handle* tr, isc_stmt_handle* st, unsigned short len,
                                    const ISC_SCHAR* sql, unsigned short dialect, XSQLDA* out)
{
    if (ProfileRefusesStatement(ThisClientProfile(), sql, len, s))
        return s[1];
    return isc_dsql_prepare(s, tr, st, len, sql, dialect, out);
}

FBW ISC_STATUS fbw_isc_dsql_describe(ISC_STATUS* s, isc_stmt_handle* st, unsigned short version, XSQLDA* out)
{
    return isc_dsql_describe(s, st, version, out);
}

FBW ISC_STATUS fbw_isc_dsql_describe_bind(ISC_STATUS* s, isc_stmt_handle* st, unsigned short version, XSQLDA* in)
{
    return isc_dsql_describe_bind(s, st, version, in);
}

FBW ISC_STATUS fbw_isc_dsql_sql_info(ISC_STATUS* s, isc_stmt_handle* st, short il, const ISC_SCHAR* items, short bl,
                                     ISC_SCHAR* buf)
{
    return isc_dsql_sql_info(s, st, il, items, bl, buf);
}

FBW ISC_STATUS fbw_isc_dsql_execute(ISC_STATUS* s, isc_tr_handle* tr, isc_stmt_handle* st, unsigned short version,
                                    const XSQLDA* in)
{
    HOLD_FIRST_CALL("isc_dsql_execute");
    return isc_dsql_execute(s, tr, st, version, in);
}

FBW ISC_STATUS fbw_isc_dsql_execute2(ISC_STATUS* s, isc_tr_handle* tr, isc_stmt_handle* st, unsigned short version,
                                     const XSQLDA* in, const XSQLDA* out)
{
    return isc_dsql_execute2(s, tr, st, version, in, out);
}

FBW ISC_STATUS fbw_isc_dsql_execute_immediate(ISC_STATUS* s, isc_db_handle* db, isc_tr_handle* tr, unsigned short len,
                                              const ISC_SCHAR* sql, unsigned short dialect, const XSQLDA* in)
{
    return isc_dsql_execute_immediate(s, db, tr, len, sql, dialect, in);
}

FBW ISC_STATUS fbw_isc_dsql_fetch(ISC_STATUS* s, isc_stmt_handle* st, unsigned short version, const XSQLDA* out)
{
    return isc_dsql_fetch(s, st, version, out);
}

FBW ISC_STATUS fbw_isc_dsql_free_statement(ISC_STATUS* s, isc_stmt_handle* st, unsigned short option)
{
    return isc_dsql_free_statement(s, st, option);
}

FBW ISC_STATUS fbw_isc_open_blob2(ISC_STATUS* s, isc_db_handle* db, isc_tr_handle* tr, isc_blob_handle* blob,
                                  ISC_QUAD* id, ISC_USHORT bpb_length, const ISC_UCHAR* bpb)
{
    return isc_open_blob2(s, db, tr, blob, id, bpb_length, bpb);
}

FBW ISC_STATUS fbw_isc_create_blob2(ISC_STATUS* s, isc_db_handle* db, isc_tr_handle* tr, isc_blob_handle* blob,
                                    ISC_QUAD* id, short bpb_length, const ISC_SCHAR* bpb)
{
    return isc_create_blob2(s, db, tr, blob, id, bpb_length, bpb);
}

FBW ISC_STATUS fbw_isc_get_segment(ISC_STATUS* s, isc_blob_handle* blob, unsigned short* actual, unsigned short length,
                                   ISC_SCHAR* buf)
{
    return isc_get_segment(s, blob, actual, length, buf);
}

FBW ISC_STATUS fbw_isc_put_segment(ISC_STATUS* s, isc_blob_handle* blob, unsigned short length, const ISC_SCHAR* buf)
{
    return isc_put_segment(s, blob, length, buf);
}

FBW ISC_STATUS fbw_isc_close_blob(ISC_STATUS* s, isc_blob_handle* blob)
{
    return isc_close_blob(s, blob);
}

FBW ISC_LONG fbw_fb_interpret(ISC_SCHAR* buf, unsigned int size, const ISC_STATUS** vector)
{
    return fb_interpret(buf, size, vector);
}

/* Every client's message call, which is told no room; ibase.h marks it as
 * deprecated for callers, and this is the one place that hands it on. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
FBW ISC_LONG fbw_isc_interprete(ISC_SCHAR* buf, ISC_STATUS** vector)
{
    return isc_interprete(buf, vector);
}
#pragma GCC diagnostic pop

FBW void fbw_isc_get_client_version(ISC_SCHAR* buf)
{
    if (!ProfileClientVersion(ThisClientProfile(), buf))
        isc_get_client_version(buf);
}

FBW ISC_STATUS fbw_fb_cancel_operation(ISC_STATUS* s, isc_db_handle* db, ISC_USHORT option)
{
    return fb_cancel_operation(s, db, option);
}

FBW ISC_LONG fbw_isc_vax_integer(const ISC_SCHAR* p, short length)
{
    return isc_vax_integer(p, length);
}

FBW ISC_INT64 fbw_isc_portable_integer(const ISC_UCHAR* p, short length)
{
    return isc_portable_integer(p, length);
}

FBW ISC_STATUS fbw_isc_sqlcode(const ISC_STATUS* s)
{
    return isc_sqlcode(s);
}
