#include "cli/AtomicRun.h"

#include "cli/TriggerDefinition.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "removal/RemovalList.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

// A text of at most this many bytes comes inline; BLOB SUB_TYPE TEXT casts
// to a string in its own character set, so the cast always holds it. Sized
// so that a row stays small enough for the server to send many per round
// trip.
constexpr int kInlineSourceBytes = 4000;
constexpr int kInlineDescriptionBytes = 1000;

constexpr const char* kContextName = "EMPTYTRIGGER_DROPPING";

std::string Cast(const char* column, const char* alias, int bytes)
{
    const std::string size = std::to_string(bytes);
    return std::string(",\n  CASE WHEN OCTET_LENGTH(") + column + ") <= " + size + " THEN CAST(" + column +
           " AS VARCHAR(" + size + ")) END AS " + alias;
}

std::optional<std::string> Text(const SqlStatement& row, const char* column)
{
    const int index = row.ColumnIndex(column);
    if (index < 0 || row.IsNull(index))
        return std::nullopt;
    return row.Text(index);
}

std::string Trimmed(std::string name)
{
    // CHAR columns come padded with blanks.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

}  // namespace

std::string PresentTriggersQuery(bool inlineTexts)
{
    std::string query = "SELECT RDB$RELATION_NAME, RDB$TRIGGER_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE,\n"
                        "  RDB$TRIGGER_INACTIVE, RDB$TRIGGER_SOURCE, RDB$DESCRIPTION";
    if (inlineTexts)
        query += Cast("RDB$TRIGGER_SOURCE", "SOURCE_TEXT", kInlineSourceBytes) +
                 Cast("RDB$DESCRIPTION", "DESCRIPTION_TEXT", kInlineDescriptionBytes);
    query += "\nFROM RDB$TRIGGERS\nWHERE RDB$TRIGGER_NAME IN (";
    for (std::size_t i = 0; i < kRemovalList.size(); ++i)
        query += std::string(i == 0 ? "" : ", ") + (i % 4 == 0 ? "\n  " : "") + "'" +
                 std::string(kRemovalList[i].trigger) + "'";
    return query + ")";
}

std::vector<PresentTrigger> ReadPresentTriggers(TSQLConnection& connection, const ProductGeneration& server)
{
    // String functions and casts on BLOBs came with Firebird 2.1.
    const bool inlineTexts = server.IsFirebirdFrom(2, 1);
    const std::unique_ptr<SqlStatement> statement = connection.Prepare(PresentTriggersQuery(inlineTexts));
    statement->Execute();
    std::map<std::size_t, PresentTrigger> found;
    while (statement->Fetch()) {
        const std::string table = Trimmed(Text(*statement, "RDB$RELATION_NAME").value_or(""));
        const std::string name = Trimmed(Text(*statement, "RDB$TRIGGER_NAME").value_or(""));
        const auto listed = std::find_if(kRemovalList.begin(), kRemovalList.end(), [&](const RemovalEntry& entry) {
            return entry.trigger == name && entry.table == table;
        });
        // A listed name on another table is not the listed trigger.
        if (listed == kRemovalList.end())
            continue;
        CatalogRow row;
        for (const char* column : {"RDB$TRIGGER_TYPE", "RDB$TRIGGER_SEQUENCE", "RDB$TRIGGER_INACTIVE"})
            row.Set(column, Text(*statement, column));
        // The inline text where it came, the BLOB read otherwise.
        std::optional<std::string> source = inlineTexts ? Text(*statement, "SOURCE_TEXT") : std::nullopt;
        row.Set("RDB$TRIGGER_SOURCE", source ? source : Text(*statement, "RDB$TRIGGER_SOURCE"));
        std::optional<std::string> description = inlineTexts ? Text(*statement, "DESCRIPTION_TEXT") : std::nullopt;
        row.Set("RDB$DESCRIPTION", description ? description : Text(*statement, "RDB$DESCRIPTION"));
        const std::size_t number = static_cast<std::size_t>(listed - kRemovalList.begin()) + 1;
        found[number] = PresentTrigger{number, ReadTriggerDefinition(row, table, name)};
    }
    std::vector<PresentTrigger> present;
    for (auto& [number, trigger] : found)
        present.push_back(std::move(trigger));
    return present;
}

std::vector<std::string> DropStatements(const std::vector<std::string>& triggers, const ProductGeneration& server,
                                        int dialect)
{
    auto name = [&](const std::string& trigger) { return dialect == 1 ? trigger : "\"" + trigger + "\""; };
    std::vector<std::string> statements;
    if (!ServerHasExecuteBlock(server)) {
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

std::optional<std::string> TriggerBeingDropped(TSQLConnection& connection, const ProductGeneration& server)
{
    if (!ServerHasExecuteBlock(server))
        return std::nullopt;
    const std::unique_ptr<SqlStatement> statement =
        connection.Prepare(std::string("SELECT RDB$GET_CONTEXT('USER_SESSION', '") + kContextName +
                           "') AS TRIGGER_NAME FROM RDB$DATABASE");
    statement->Execute();
    if (!statement->Fetch())
        return std::nullopt;
    return Text(*statement, "TRIGGER_NAME");
}
