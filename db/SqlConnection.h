#pragma once

#include "db/ConnectionInformation.h"
#include "db/DriverCallWatch.h"
#include "driver/DriverApi.h"
#include "platform/SharedLibrary.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class SqlStatement;
struct DriverSession;

// The database connection. It opens itself when a statement first needs it
// (Open), taking its parameter set from the connection definitions file and
// its driver's library names from the driver definitions file, and stays
// open until it is destroyed, or until the driver reports the attachment
// gone (the server restarted, the network dropped): then it closes itself,
// so that the next statement connects afresh.
//
// A connection belongs to one thread; several connections may work on
// several threads at once. The one call for another thread is
// CancelOperation.
class TSQLConnection {
public:
    // Looks up the connection definitions file's path now; a failed lookup
    // leaves it empty. Nothing else is read and nothing connects.
    explicit TSQLConnection(std::string name = "SQLConnection1");
    // Closes the connection if it is open.
    ~TSQLConnection();

    TSQLConnection(const TSQLConnection&) = delete;
    TSQLConnection& operator=(const TSQLConnection&) = delete;

    // Stored settings. LibraryName, GetDriverFunc and VendorLib are replaced
    // from the driver definitions file, DriverName and Params from the
    // connection definition, at connect. With LoadParamsOnConnect off,
    // DriverName and Params are used as they are set, and the connection
    // definitions file is not read.
    std::string ConnectionName = "Tavlin";
    std::string DriverName = "Interbase";
    std::string LibraryName = "dbexpint.dll";
    std::string GetDriverFunc = "getSQLDriverINTERBASE";
    std::string VendorLib = "gds32.dll";
    bool LoadParamsOnConnect = true;
    // There is no login prompt: user name and password come from the
    // parameter set alone. The connection stays open once opened.
    std::vector<std::string> Params;  // "key=value" lines, first match wins

    // Settings of the command-line companion; the window leaves them as they
    // are. Each "key=value" line of ParamOverrides replaces that key's value
    // when the connection definition is loaded (with LoadParamsOnConnect
    // off, in Params at connect), or is added when the definition lacks the
    // key. A non-empty DriverDefinitionsPath is used
    // instead of looking the driver definitions file up. ReadOnly asks the
    // driver to run every statement read-only; a driver that refuses fails
    // the connect.
    std::vector<std::string> ParamOverrides;
    std::string DriverDefinitionsPath;
    bool ReadOnly = false;

    bool Connected() const { return session_ != nullptr; }
    bool ParamsLoaded() const { return paramsLoaded_; }
    const std::string& ConnectionDefinitionsPath() const { return connectionDefinitionsPath_; }
    // Replaces the path looked up at creation; for the command-line companion.
    void SetConnectionDefinitionsPath(std::string path) { connectionDefinitionsPath_ = std::move(path); }

    // Runs the connect procedure unless the connection is open.
    void Open();
    // The connect procedure's first step alone: the parameter set is loaded
    // from the connection definition (with LoadParamsOnConnect off, Params
    // take the overrides), unless it was already, so that a caller can read
    // it before it connects. The connect then uses it.
    void LoadParamsIfNeeded();

    // Prepares `text` as one statement on the open connection. The
    // connection keeps track of it until it is destroyed, so that closing
    // the connection can discard it first. On a closed connection (one
    // whose attachment was lost) it fails without reaching the driver.
    std::unique_ptr<SqlStatement> Prepare(const std::string& text);
    void Unregister(SqlStatement& statement);

    // Raises a failure the driver reported on the open connection or one of
    // its statements, as DriverSession::Check words it. When the driver
    // says the attachment is gone, the connection closes before the failure
    // goes on: the statement whose call failed is discarded with the rest.
    void Check(DbxResult result);

    // The value of the first parameter line whose key matches, without
    // regard to case; empty when there is none.
    std::string ParamValue(const std::string& key) const;

    // A transaction the caller controls; each opens the connection first if
    // needed. While one is active, every statement of the connection runs
    // in it and nothing is committed per statement; without one, each
    // statement commits on its own as always. A failing statement leaves it
    // active, to be rolled back; a commit the database refuses leaves it
    // active as well. Closing the connection rolls it back. StartTransaction
    // fails when one is active already, or when a read-write one is asked
    // while ReadOnly is set.
    void StartTransaction(bool readOnly);
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // What the server tells about the database (its version and what that
    // generation can do, on-disk structure, dialect, page size, forced
    // writes); opens the connection if needed. The driver asks the server
    // once per attachment and keeps the answer.
    DatabaseInformation DatabaseInfo();
    // The client library that the last connect attempt's driver loaded:
    // there once the driver started, whether or not the attach succeeded,
    // and kept after the connection closes; nullopt before.
    std::optional<ClientInformation> ClientInfo() const { return clientInformation_; }
    // The driver library's file, in full, as the last attempt that loaded it
    // found it; empty before.
    const std::string& DriverLibraryPath() const { return driverLibraryPath_; }

    // For another thread than the connection's own: cancels the statement
    // that the connection's thread is waiting on (a lock, a slow server),
    // which then fails with the client's text; the connection stays open
    // and usable. True when the client was asked to cancel; false when the
    // client cannot (before Firebird 2.5, see ClientInfo), or nothing was
    // running on an open connection.
    bool CancelOperation();

    // For the connection's own thread: `watch` (or nobody, with nullptr) is
    // told of each call into the driver that can wait on the database.
    void SetCallWatch(DriverCallWatch* watch) { callWatch_ = watch; }
    DriverCallWatch* CallWatch() const { return callWatch_; }

private:
    // Discards every statement still prepared, disconnects and releases the
    // driver, and clears the parameters-loaded flag. The connection itself
    // commits and rolls back nothing; freeing a statement ends the driver's
    // transaction for it (committing what had completed, rolling back what
    // had not), and the driver rolls back a transaction of the caller's
    // that is still active. Nothing when closed. Only at destruction and when the
    // attachment is lost: otherwise the connection stays open for the
    // program's life.
    void Close();

    void LoadParams();
    void ApplyParamOverrides();
    void ReadDriverName();
    void ReadDriverDefinition();
    void Connect();
    // Loads the driver library, finds its entry function and initialises
    // the driver into `session`. When the entry function is not found, the
    // library is held rather than unloaded, and the next attempt searches
    // that same library again instead of loading the named file afresh:
    // what a failed attempt loaded stays the library of this connection,
    // as its user may have put the library in place without changing its
    // name.
    void StartDriver(DriverSession& session);
    void HandOverOptions(DriverSession& session);
    // Commit or rollback of the caller's transaction.
    void EndTransaction(DbxResult (*DbxDriverApi::*end)(DbxConnection*));
    void Register(SqlStatement& statement);

    std::string name_;
    std::string connectionDefinitionsPath_;
    bool paramsLoaded_ = false;
    // A driver library loaded by an attempt whose entry function lookup
    // failed (see StartDriver).
    std::unique_ptr<platform::SharedLibrary> heldLibrary_;
    // What the driver gave an attempt that succeeded; set exactly while the
    // connection is open. Set and cleared under cancelLock_, which
    // CancelOperation holds while it uses the session from another thread.
    std::unique_ptr<DriverSession> session_;
    std::mutex cancelLock_;
    std::vector<SqlStatement*> statements_;
    std::optional<ClientInformation> clientInformation_;
    std::string driverLibraryPath_;
    DriverCallWatch* callWatch_ = nullptr;
};
