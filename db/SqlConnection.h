#pragma once

#include "platform/SharedLibrary.h"

#include <memory>
#include <string>
#include <vector>

class SqlStatement;
struct DriverSession;

// The database connection. It opens itself when a statement first needs it
// (Open), taking its parameter set from the connection definitions file and
// its driver's library names from the driver definitions file, and stays
// open until it is destroyed.
class TSQLConnection {
public:
    enum class State { Closed, Connecting, Open };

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

    State GetState() const { return state_; }
    bool Connected() const { return state_ == State::Open; }
    bool ParamsLoaded() const { return paramsLoaded_; }
    const std::string& ConnectionDefinitionsPath() const { return connectionDefinitionsPath_; }

    // Runs the connect procedure unless the connection is open.
    void Open();

    // Prepares `text` as one statement on the open connection.
    std::unique_ptr<SqlStatement> Prepare(const std::string& text);

    // The value of the first parameter line whose key matches, without
    // regard to case; empty when there is none.
    std::string ParamValue(const std::string& key) const;

private:
    friend class SqlStatement;

    // Discards every statement still prepared, disconnects and releases the
    // driver; no commit and no rollback. Nothing when closed. Only at
    // destruction: the connection stays open for the program's life.
    void Close();

    void LoadParams();
    void ReadDriverName();
    void ReadDriverDefinition();
    void Connect();
    void HandOverOptions(DriverSession& session);

    std::string name_;
    std::string connectionDefinitionsPath_;
    State state_ = State::Closed;
    bool paramsLoaded_ = false;
    // A driver library loaded by an attempt whose entry function lookup
    // failed; the next attempt looks again in the same library.
    std::unique_ptr<platform::SharedLibrary> heldLibrary_;
    std::unique_ptr<DriverSession> session_;
    std::vector<SqlStatement*> statements_;
};
