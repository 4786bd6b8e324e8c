/*
 * The C interface between the connection and a database driver library.
 *
 * The connection loads the driver library by file name and calls its entry
 * function (exported under the name the driver definitions file gives, for
 * the InterBase-family driver "getSQLDriverINTERBASE"). The entry function
 * loads the client library and hands back a driver handle with the table of
 * calls below. Every call that can fail returns DBX_OK or a failure: after
 * DBX_ERROR or DBX_CONNECTION_LOST on a connection or on one of its
 * statements, lastError gives the failure's text, the client library's own
 * message with each line trimmed of trailing line ends and blanks, and
 * lastErrorStatus the codes the client gave with it: what a caller tells
 * one failure from another by, since the text is worded by the client, in
 * its language and its release's words. DBX_CONNECTION_LOST says that the
 * client found the attachment itself gone (the server went away, the
 * network dropped, the attachment or the database was shut down): nothing
 * more can be done on that connection but freeing its statements,
 * disconnecting and freeing it.
 *
 * Transactions belong to the driver unless the caller begins one: each
 * statement's effect is committed when the statement completes, that is
 * after execute for a statement without a result, and when the result is
 * closed (closeCursor or freeStatement) for one with a result. While the
 * caller has a transaction active on a connection (beginTransaction), every
 * statement prepared or executed on that connection runs in it and nothing
 * is committed until the caller commits.
 *
 * Strings are single-byte, NUL-terminated. Handles are owned by the caller
 * and released with the matching free/release call, statements before their
 * connection, connections before their driver.
 *
 * Threads: a driver serves connections on several threads at once; each
 * connection, with its statements, is used by one thread at a time. The one
 * call made from another thread is cancelOperation.
 */
#ifndef EMPTYTRIGGER_DRIVER_API_H
#define EMPTYTRIGGER_DRIVER_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DBX_DRIVER_API_VERSION 4

typedef struct DbxDriver DbxDriver;
typedef struct DbxConnection DbxConnection;
typedef struct DbxStatement DbxStatement;

/* DBX_NOT_SUPPORTED: the client library lacks what the call needs. */
typedef enum DbxResult { DBX_OK = 0, DBX_ERROR = 1, DBX_CONNECTION_LOST = 2, DBX_NOT_SUPPORTED = 3 } DbxResult;

/* Connection options, handed over before connect. Text options pass `text`
 * (value 0); flags pass 0 or 1 and integers their value in `value` (text
 * NULL); the isolation level passes a DbxIsolation in `value`. setOption
 * takes the option as a plain number, so that a driver can refuse one it
 * does not know (DBX_ERROR) before treating it as a DbxOption. */
typedef enum DbxOption {
    DBX_OPT_HOST_NAME,
    DBX_OPT_ROLE_NAME,
    DBX_OPT_WAIT_ON_LOCKS,
    DBX_OPT_COMMIT_RETAIN,
    DBX_OPT_AUTO_COMMIT,
    DBX_OPT_BLOCKING_MODE,
    DBX_OPT_SERVER_CHARSET,
    DBX_OPT_TRANS_ISOLATION,
    DBX_OPT_SQL_DIALECT,
    DBX_OPT_OS_AUTHENTICATION,
    DBX_OPT_SERVER_PORT,
    DBX_OPT_MULTIPLE_TRANSACTION,
    DBX_OPT_TRIM_CHAR,
    DBX_OPT_CUSTOM_STRING,
    DBX_OPT_CONNECTION_TIMEOUT,
    /* A flag: 1 runs every statement in a read-only transaction, so that the
     * database refuses any change. A driver that cannot promise this must
     * refuse the option. */
    DBX_OPT_READ_ONLY
} DbxOption;

typedef enum DbxIsolation { DBX_READ_COMMITTED = 0, DBX_REPEATABLE_READ = 1, DBX_DIRTY_READ = 2 } DbxIsolation;

/* The release line of a client library or a server. A client library
 * without isc_get_client_version is InterBase 6.x or Firebird 1.0, which
 * know the same calls. A Firebird version text is read for Firebird's own
 * number, never the InterBase number every Firebird reports (6). */
typedef enum DbxFamily {
    DBX_FAMILY_INTERBASE6_OR_FIREBIRD1 = 0,
    DBX_FAMILY_INTERBASE = 1,
    DBX_FAMILY_FIREBIRD = 2
} DbxFamily;

typedef struct DbxGeneration {
    int32_t family; /* a DbxFamily */
    int32_t major;  /* 0 where the version text gave no number */
    int32_t minor;
    const char* name; /* "Firebird 2.5", "InterBase 7.5", "InterBase 6.x or Firebird 1.0" */
} DbxGeneration;

/* The client library the driver loaded. The texts stay valid until the
 * driver is released. */
typedef struct DbxClientInfo {
    const char* path;        /* the file loaded, in full; "" where the system cannot tell */
    const char* versionText; /* isc_get_client_version's text; "" for a client without the call */
    DbxGeneration generation;
    int32_t canCancel; /* 1 when cancelOperation can work (fb_cancel_operation, Firebird 2.5 on) */
} DbxClientInfo;

/* What the server tells about the attached database. The texts stay valid
 * while the connection stays attached. */
typedef struct DbxDatabaseInfo {
    /* isc_info_firebird_version where the server is Firebird, else
     * isc_info_version: the server's own text, such as
     * "LI-V3.0.11.33637 Firebird 3.0" */
    const char* serverVersion;
    DbxGeneration serverGeneration; /* read from that text */
    int32_t odsMajor;               /* the on-disk structure; 0 where not told */
    int32_t odsMinor;
    int32_t sqlDialect;   /* the database's; 0 where not told */
    int32_t pageSize;     /* bytes; 0 where not told */
    int32_t forcedWrites; /* 1 on, 0 off, -1 not told */
    /* Since version 4. */
    /* isc_info_db_id: the database's file as the server names it (its full
     * path on the server's machine, cut by the server to 255 bytes); ""
     * where not told. */
    const char* databaseFile;
    /* isc_info_db_read_only: 1 read-only, 0 read-write, -1 not told (a
     * server before InterBase 6) */
    int32_t readOnly;
} DbxDatabaseInfo;

/* One code of a failure's status vector, as lastErrorStatus gives them. */
typedef enum DbxStatusKind {
    /* A status code of the client (an isc_arg_gds entry), such as 335544721
     * isc_network_error or 335544472 isc_login. */
    DBX_STATUS_ERROR = 1,
    /* An operating system's error number that the client put in the vector
     * (such as 111, ECONNREFUSED on Linux, or 10061, WSAECONNREFUSED on
     * Windows), after the status code it explains. Which system's number it
     * is stands in `reserved`, a DbxSystemKind. */
    DBX_STATUS_SYSTEM = 2
} DbxStatusKind;

/* The kind of system a DBX_STATUS_SYSTEM number is of: the client's own
 * argument kinds (ibase.h's isc_arg_unix, isc_arg_win32, ...), passed on
 * as they are. */
typedef enum DbxSystemKind {
    DBX_SYSTEM_VMS = 6,
    DBX_SYSTEM_UNIX = 7,
    DBX_SYSTEM_DOMAIN = 8,
    DBX_SYSTEM_DOS = 9,
    DBX_SYSTEM_MPEXL = 10,
    DBX_SYSTEM_MPEXL_IPC = 11,
    DBX_SYSTEM_NEXT_MACH = 15,
    DBX_SYSTEM_NETWARE = 16,
    DBX_SYSTEM_WIN32 = 17
} DbxSystemKind;

typedef struct DbxStatusItem {
    int32_t kind;     /* a DbxStatusKind */
    int32_t reserved; /* DBX_STATUS_SYSTEM: a DbxSystemKind; 0 otherwise */
    int64_t code;
} DbxStatusItem;

typedef struct DbxDriverApi {
    uint32_t version; /* DBX_DRIVER_API_VERSION */

    /* Unloads the client library; every connection must be freed first. */
    void (*releaseDriver)(DbxDriver* driver);

    DbxResult (*createConnection)(DbxDriver* driver, DbxConnection** connection);
    DbxResult (*setOption)(DbxConnection* connection, int32_t option, int32_t value, const char* text);
    DbxResult (*connect)(DbxConnection* connection, const char* database, const char* user, const char* password);
    /* After connect: the BLOB size in kilobytes, -1 for no limit. A BLOB
     * column's text is its contents cut to that size. */
    DbxResult (*setBlobSize)(DbxConnection* connection, int32_t size);

    /* Prepares `sql` as one statement, exactly as given. */
    DbxResult (*prepare)(DbxConnection* connection, const char* sql, DbxStatement** statement);
    /* Executes a prepared statement; *hasCursor tells whether it produced a result set. */
    DbxResult (*execute)(DbxStatement* statement, int* hasCursor);
    /* Fetches the next row of the result; *gotRow is 0 at the end. */
    DbxResult (*fetch)(DbxStatement* statement, int* gotRow);
    int32_t (*columnCount)(DbxStatement* statement);
    /* The column's name (its alias where it has one); valid while the statement lives. */
    const char* (*columnName)(DbxStatement* statement, int32_t index);
    /* Of the current row. */
    DbxResult (*columnIsNull)(DbxStatement* statement, int32_t index, int* isNull);
    /* Of the current row, as text; valid until the next fetch. A BLOB is read
     * while its result set is open. */
    DbxResult (*columnText)(DbxStatement* statement, int32_t index, const char** text, size_t* length);
    /* Ends the result set (committing its transaction); nothing when none is open. */
    DbxResult (*closeCursor)(DbxStatement* statement);
    /* Closes an open result and releases the statement. */
    void (*freeStatement)(DbxStatement* statement);

    /* Copies the text of the last failure on the connection or its statements
     * (truncated to capacity - 1, NUL-terminated) and returns its full length;
     * 0 when the driver has no text for it. */
    size_t (*lastError)(DbxConnection* connection, char* buffer, size_t capacity);

    /* Ends what is still open (a transaction the caller began is rolled
     * back), then detaches. */
    DbxResult (*disconnect)(DbxConnection* connection);
    void (*freeConnection)(DbxConnection* connection);

    /* Since version 3. */

    /* Fills `info` about the client library; works before and after connect. */
    void (*clientInfo)(DbxDriver* driver, DbxClientInfo* info);

    /* After connect: begins a transaction the caller controls, read-only
     * (isc_tpb_read) when `readOnly` is 1, with the connection's isolation
     * and lock waiting. DBX_ERROR when one is active already, or when a
     * read-write one is asked of a connection made read-only
     * (DBX_OPT_READ_ONLY). A statement that fails in it leaves it active,
     * for the caller to commit or roll back. */
    DbxResult (*beginTransaction)(DbxConnection* connection, int readOnly);
    /* End the caller's transaction, and with it the result of every
     * statement that runs in it. DBX_ERROR when none is active. A commit the
     * client refuses leaves the transaction active. */
    DbxResult (*commit)(DbxConnection* connection);
    DbxResult (*rollback)(DbxConnection* connection);
    /* 1 in *active while the caller's transaction is active. */
    void (*inTransaction)(DbxConnection* connection, int* active);

    /* After connect: fills `info` about the database (isc_database_info),
     * asked of the server once per attachment. */
    DbxResult (*databaseInfo)(DbxConnection* connection, DbxDatabaseInfo* info);

    /* The one call meant for another thread: cancels the call that the
     * connection's own thread is waiting in (fb_cancel_operation with
     * fb_cancel_raise). That call then fails with the client's text
     * ("operation was cancelled"), and the connection stays usable. DBX_OK
     * when the client took the request; DBX_NOT_SUPPORTED for a client
     * before Firebird 2.5; DBX_ERROR when the connection is not attached or
     * the client refused: when no call is running ("nothing to cancel"), so
     * that a late cancel does not fail the next call, or for a server before
     * Firebird 2.5. It leaves no failure text, and must not overlap connect,
     * disconnect or freeConnection on the same connection. */
    DbxResult (*cancelOperation)(DbxConnection* connection);

    /* Since version 4. */

    /* The codes of the failure lastError tells of: the entries of the
     * client's status vector, in order, up to its first warning. Copies the
     * first `capacity` of them into `items` (NULL when capacity is 0) and
     * returns how many there are. A failure the driver words itself (no
     * client call failed) has none. */
    size_t (*lastErrorStatus)(DbxConnection* connection, DbxStatusItem* items, size_t capacity);
} DbxDriverApi;

/* The entry function. Loads the client library `vendorLib` and returns the
 * driver; DBX_ERROR when the client library cannot be loaded or lacks a call
 * the driver needs. `errorResourceFile` may be empty. */
typedef DbxResult (*DbxGetDriverFunc)(const char* vendorLib, const char* errorResourceFile, DbxDriver** driver,
                                      const DbxDriverApi** api);

/* Marks a driver library's entry function as its export: a DLL exports what
 * is marked dllexport and nothing else; an ELF library is built with hidden
 * visibility (and the driver with a version script), so the mark is what
 * makes the function visible. */
#ifdef _WIN32
#define DBX_DRIVER_EXPORT __declspec(dllexport)
#else
#define DBX_DRIVER_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
}
#endif

#endif
