#include "removal/RemovalSession.h"

#include "platform/IniFile.h"
#include "platform/Text.h"

RemovalSession::RemovalSession(const SessionSettings& settings)
{
    if (settings.connectionsFile)
        SQLConnection1.SetConnectionDefinitionsPath(*settings.connectionsFile);
    if (settings.driversFile)
        SQLConnection1.DriverDefinitionsPath = *settings.driversFile;
    if (settings.connectionName)
        SQLConnection1.ConnectionName = *settings.connectionName;
    if (settings.definition) {
        SQLConnection1.LoadParamsOnConnect = false;
        SQLConnection1.Params = *settings.definition;
        platform::FindKeyValue(*settings.definition, "DriverName", &SQLConnection1.DriverName);
    }
    SQLConnection1.ParamOverrides = settings.paramOverrides;
    SQLConnection1.ReadOnly = settings.readOnly;
}

void RemovalSession::Execute(const std::string& statement)
{
    SQLQuery1.Close();
    SQLQuery1.ClearText();
    SQLQuery1.AddLine(statement);
    SQLQuery1.ExecSQL();
}

std::string RemovalSession::Database() const
{
    return SQLConnection1.ParamsLoaded() ? platform::TrimmedText(SQLConnection1.ParamValue("Database")) : std::string();
}
