#pragma once

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "removal/TriggerRemoval.h"

#include <optional>
#include <string>
#include <vector>

// Where a session's connection comes from. Each item left unset is the
// window's own: the connection definitions file found through the registry
// or beside the program, the definition "Tavlin", the driver definitions
// file looked up at each connect.
struct SessionSettings {
    std::optional<std::string> connectionsFile;
    std::optional<std::string> driversFile;
    std::optional<std::string> connectionName;
    // The connection definition's "key=value" lines, given instead of read
    // from the connections file at connect (a fleet's shop, whose targets
    // file was read and checked once, before any shop ran); its DriverName
    // names the driver, as the file's would.
    std::optional<std::vector<std::string>> definition;
    // "key=value" lines that replace (or add) keys of the loaded definition.
    std::vector<std::string> paramOverrides;
    // Every statement runs read-only; a driver that cannot promise it fails
    // the connect.
    bool readOnly = false;
};

// What one removal works on: the connection, the query bound to it and the
// removal's steps over that query, set up once. The window holds one with
// the window's settings; each command of the command line holds one with its
// own. Destroying it closes the query before the connection.
class RemovalSession {
public:
    explicit RemovalSession(const SessionSettings& settings = {});

    RemovalSession(const RemovalSession&) = delete;
    RemovalSession& operator=(const RemovalSession&) = delete;

    TSQLConnection SQLConnection1{"SQLConnection1"};
    TSQLQuery SQLQuery1{SQLConnection1, "SQLQuery1"};
    TriggerRemoval Removal{SQLQuery1};

    // For code beside the window, which has no use for the window's
    // component names.
    TSQLConnection& Connection() { return SQLConnection1; }
    const TSQLConnection& Connection() const { return SQLConnection1; }

    // Sends one statement without rows through the query, as the drop step
    // does.
    void Execute(const std::string& statement);

    // What "Database" named, once the connection definition has been loaded;
    // empty before.
    std::string Database() const;
};
