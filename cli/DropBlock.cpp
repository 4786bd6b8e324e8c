#include "cli/DropBlock.h"

#include "db/SqlConnection.h"
#include "db/SqlStatement.h"

#include <memory>

namespace {

constexpr const char* kContextName = "EMPTYTRIGGER_DROPPING";

}  // namespace

std::vector<std::string> DropStatements(const std::vector<std::string>& triggers, const DatabaseInformation& server,
                                        int dialect)
{
    auto name = [&](const std::string& trigger) { return dialect == 1 ? trigger : "\"" + trigger + "\""; };
    std::vector<std::string> statements;
    if (!server.can.executeBlock) {
        for (const std::string& trigger : triggers)
            statements.push_back("DROP TRIGGER " + name(trigger));
        return statements;
    }
    // RDB$SET_CONTEXT answers with a number, which goes nowhere.
    std::string block = "EXECUTE BLOCK AS\nDECLARE NOTED INTEGER;\nBEGIN\n";
    for (const std::string& trigger : triggers)
        block += std::string("  NOTED = RDB$SET_CONTEXT('USER_SESSION', '") + kContextName + "', '" + trigger +
                 "');\n  EXECUTE STATEMENT 'DROP TRIGGER " + name(trigger) + "';\n";
    block += std::string("  NOTED = RDB$SET_CONTEXT('USER_SESSION', '") + kContextName + "', NULL);\nEND";
    statements.push_back(block);
    return statements;
}

std::optional<std::string> TriggerBeingDropped(TSQLConnection& connection, const DatabaseInformation& server)
{
    if (!server.can.executeBlock)
        return std::nullopt;
    const std::unique_ptr<SqlStatement> statement =
        connection.Prepare(std::string("SELECT RDB$GET_CONTEXT('USER_SESSION', '") + kContextName +
                           "') AS TRIGGER_NAME FROM RDB$DATABASE");
    statement->Execute();
    if (!statement->Fetch())
        return std::nullopt;
    return statement->ValueOf("TRIGGER_NAME");
}
