#include "cli/PresentTriggers.h"

#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "removal/RemovalList.h"

#include <map>
#include <memory>

namespace {

// A text of at most this many bytes comes inline; BLOB SUB_TYPE TEXT casts
// to a string in its own character set, so the cast always holds it. Sized
// so that a row stays small enough for the server to send many per round
// trip.
constexpr int kInlineSourceBytes = 4000;
constexpr int kInlineDescriptionBytes = 1000;

// The cast names the character set the catalog keeps the text in, so that
// the string is the text's own, as a BLOB read gives it, whatever the
// database's default character set.
std::string Cast(const char* column, const char* alias, int bytes, std::string_view characterSet)
{
    const std::string size = std::to_string(bytes);
    return std::string(",\n  CASE WHEN OCTET_LENGTH(") + column + ") <= " + size + " THEN CAST(" + column +
           " AS VARCHAR(" + size + ") CHARACTER SET " + std::string(characterSet) + ") END AS " + alias;
}

std::string Trimmed(std::string name)
{
    // CHAR columns come padded with blanks.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

}  // namespace

std::string PresentTriggersQuery(TriggerTexts texts, const interbase::ServerCapabilities& server)
{
    const bool inlineTexts = server.blobStringCasts;
    std::string query = "SELECT RDB$RELATION_NAME, RDB$TRIGGER_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE,\n"
                        "  RDB$TRIGGER_INACTIVE";
    if (server.externalTriggers)
        query += ", RDB$ENGINE_NAME";
    if (server.sqlSecurity)
        query += ", RDB$SQL_SECURITY";
    if (texts == TriggerTexts::Read)
        query += ", RDB$TRIGGER_SOURCE, RDB$DESCRIPTION";
    if (texts == TriggerTexts::Read && inlineTexts)
        query += Cast("RDB$TRIGGER_SOURCE", "SOURCE_TEXT", kInlineSourceBytes, server.catalogCharacterSet) +
                 Cast("RDB$DESCRIPTION", "DESCRIPTION_TEXT", kInlineDescriptionBytes, server.catalogCharacterSet);
    query += "\nFROM RDB$TRIGGERS\nWHERE RDB$TRIGGER_NAME IN (";
    for (std::size_t i = 0; i < kRemovalList.size(); ++i)
        query += std::string(i == 0 ? "" : ", ") + (i % 4 == 0 ? "\n  " : "") + "'" +
                 std::string(kRemovalList[i].trigger) + "'";
    return query + ")";
}

std::vector<PresentTrigger> ReadPresentTriggers(TSQLConnection& connection, const DatabaseInformation& server,
                                                TriggerTexts texts)
{
    const bool inlineTexts = server.can.blobStringCasts;
    const std::unique_ptr<SqlStatement> statement = connection.Prepare(PresentTriggersQuery(texts, server.can));
    statement->Execute();
    std::map<std::size_t, PresentTrigger> found;
    while (statement->Fetch()) {
        const std::string table = Trimmed(statement->ValueOf("RDB$RELATION_NAME").value_or(""));
        const std::string name = Trimmed(statement->ValueOf("RDB$TRIGGER_NAME").value_or(""));
        // A listed name on another table is not the listed trigger.
        const std::optional<std::size_t> number = ListedNumber(table, name);
        if (!number)
            continue;
        CatalogRow row;
        for (const char* column : {"RDB$TRIGGER_TYPE", "RDB$TRIGGER_SEQUENCE", "RDB$TRIGGER_INACTIVE",
                                   "RDB$ENGINE_NAME", "RDB$SQL_SECURITY"})
            row.Set(column, statement->ValueOf(column));
        if (texts == TriggerTexts::Read) {
            // The inline text where it came, the BLOB read otherwise.
            std::optional<std::string> source = inlineTexts ? statement->ValueOf("SOURCE_TEXT") : std::nullopt;
            row.Set("RDB$TRIGGER_SOURCE", source ? source : statement->ValueOf("RDB$TRIGGER_SOURCE"));
            std::optional<std::string> description =
                inlineTexts ? statement->ValueOf("DESCRIPTION_TEXT") : std::nullopt;
            row.Set("RDB$DESCRIPTION", description ? description : statement->ValueOf("RDB$DESCRIPTION"));
        }
        found[*number] = PresentTrigger{*number, ReadTriggerDefinition(row, table, name)};
    }
    std::vector<PresentTrigger> present;
    for (auto& [number, trigger] : found)
        present.push_back(std::move(trigger));
    return present;
}
