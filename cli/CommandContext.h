#pragma once

#include "cli/CommandControl.h"
#include "cli/CommandLine.h"
#include "cli/Progress.h"
#include "cli/Report.h"
#include "cli/ResolvedConnection.h"
#include "removal/RemovalSession.h"

#include <optional>
#include <string>
#include <vector>

// The window's session settings with what the command line changes: other
// definition files or definition, another database, the password from the
// environment, read-only statements for the commands that change nothing.
SessionSettings SessionSettingsOf(const CommandLine& line);

// The password the command line gives the connect, never on the line
// itself: the password file's, or else the first of the line's environment
// variables that is set and not empty. nullopt where neither gives one, and
// the definition's stands.
struct LinePassword {
    std::string password;
    // The variable it came from; nullopt for the password file.
    std::optional<std::string> variable;
};
std::optional<LinePassword> LinePasswordOf(const CommandLine& line);

// The connection's Connection Timeout in seconds, as the connect takes it:
// kDefaultConnectTimeoutSeconds where it names none, or none above 0.
int ConnectTimeoutSeconds(const TSQLConnection& connection);
// How long the command waits for the connect before it gives up on it: the
// Connection Timeout and kConnectGraceSeconds.
int ConnectLimitSeconds(const TSQLConnection& connection);

// What a command on one database works with: its command line, the report
// it fills in, the progress line, the control another thread may stop it
// through, and the session it makes when it needs one.
class CommandContext {
public:
    CommandContext(const CommandLine& line, Report& report, Progress& progress, CommandControl& control);

    const CommandLine& line;
    Report& report;
    Progress& progress;
    CommandControl& control;

    // The session on the line's connection, made at the first call with the
    // line's settings and `overrides` ("key=value" lines that replace the
    // definition's); the control reaches its connection from then on.
    RemovalSession& Session(const std::vector<std::string>& overrides = {});
    // The session if one was made.
    RemovalSession* MadeSession() { return session_ ? &*session_ : nullptr; }

    // Connects the session (making it if need be) and returns what the
    // connection resolved to. On the way it bounds the connect by the
    // definition's Connection Timeout, notes in the report that the database
    // answered, tells the control whether the client can cancel, and takes
    // back the interrupt handlers that the client put in place at its first
    // attach (they shut the client down under the running statement), so
    // that an interrupt ends the command in order.
    const ResolvedConnection& Attach();
    bool Attached() const { return resolved_.has_value(); }

private:
    std::optional<RemovalSession> session_;
    std::optional<CommandControl::Registration> registration_;
    std::optional<ResolvedConnection> resolved_;
};
