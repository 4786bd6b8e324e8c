#include "cli/CommandContext.h"

#include "cli/CommandTable.h"
#include "db/IntegerText.h"
#include "platform/Interrupt.h"
#include "platform/Text.h"

#include <cstdlib>

int ConnectTimeoutSeconds(const TSQLConnection& connection)
{
    const std::string value = platform::TrimmedText(connection.ParamValue("Connection Timeout"));
    const int seconds = value.empty() ? 0 : StrToInt(value);
    return seconds > 0 ? seconds : kDefaultConnectTimeoutSeconds;
}

int ConnectLimitSeconds(const TSQLConnection& connection)
{
    return ConnectTimeoutSeconds(connection) + kConnectGraceSeconds;
}

std::optional<LinePassword> LinePasswordOf(const CommandLine& line)
{
    if (line.passwordFile)
        return LinePassword{line.passwordFile->password, std::nullopt};
    for (const std::string& variable : line.passwordVariables) {
        const char* password = std::getenv(variable.c_str());
        if (password && *password)
            return LinePassword{password, variable};
    }
    return std::nullopt;
}

SessionSettings SessionSettingsOf(const CommandLine& line)
{
    SessionSettings settings;
    settings.connectionsFile = line.connectionsFile;
    settings.driversFile = line.driversFile;
    settings.connectionName = line.connectionName;
    settings.definition = line.connectionLines;
    if (line.database)
        settings.paramOverrides.push_back("Database=" + *line.database);
    if (const std::optional<LinePassword> given = LinePasswordOf(line))
        settings.paramOverrides.push_back("Password=" + given->password);
    settings.readOnly = !RowOf(line.command).changesDatabase;
    return settings;
}

CommandContext::CommandContext(const CommandLine& line, Report& report, Progress& progress, CommandControl& control)
    : line(line), report(report), progress(progress), control(control)
{
}

RemovalSession& CommandContext::Session(const std::vector<std::string>& overrides)
{
    if (!session_) {
        SessionSettings settings = SessionSettingsOf(line);
        settings.paramOverrides.insert(settings.paramOverrides.end(), overrides.begin(), overrides.end());
        session_.emplace(settings);
        registration_.emplace(control, session_->Connection());
    }
    return *session_;
}

const ResolvedConnection& CommandContext::Attach()
{
    if (resolved_)
        return *resolved_;
    TSQLConnection& connection = Session().Connection();
    connection.LoadParamsIfNeeded();
    control.SetConnectLimit(ConnectLimitSeconds(connection));
    connection.Open();
    report.connected = true;
    control.ClientCanCancel(connection.ClientInfo()->canCancel);
    platform::CatchInterrupts();
    resolved_ = ResolveConnection(connection);
    report.database = resolved_->database;
    return *resolved_;
}
