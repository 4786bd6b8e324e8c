#pragma once

#include "driver/DriverApi.h"
#include "platform/SharedLibrary.h"

#include <memory>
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
    // connection definition, at connect.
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
    // when the connection definition is loaded, or is added when the
    // definition lacks the key. A non-empty DriverDefinitionsPath is used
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

    // Prepares `text` as one statement on the open connection. The
    // connection keeps track of it until it is destroyed, so that closing
    // the connection can discard it first.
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

private:
    // Discards every statement still prepared, disconnects and releases the
    // driver, and clears the parameters-loaded flag. The connection itself
    // commits and rolls back nothing; freeing a statement ends the driver's
    // transaction for it (committing what had completed, rolling back what
    // had not). Nothing when closed. Only at destruction and when the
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
    void Register(SqlStatement& statement);

    std::string name_;
    std::string connectionDefinitionsPath_;
    bool paramsLoaded_ = false;
    // A driver library loaded by an attempt whose entry function lookup
    // failed (see StartDriver).
    std::unique_ptr<platform::SharedLibrary> heldLibrary_;
    // What the driver gave an attempt that succeeded; set exactly while the
    // connection is open.
    std::unique_ptr<DriverSession> session_;
    std::vector<SqlStatement*> statements_;
};
