#include "cli/TriggerDefinition.h"

#include "cli/CliTexts.h"
#include "platform/FailureTexts.h"
#include "platform/Text.h"

#include <array>
#include <charconv>

namespace {

// The catalog's integers, as 64 bits: RDB$TRIGGER_TYPE is a BIGINT since
// Firebird 3 and holds values beyond 32 bits for database and DDL triggers.
// A text that is no integer reads as 0, which is no table trigger's type.
std::int64_t IntegerColumn(const CatalogRow& row, const char* column)
{
    const std::optional<std::string> value = row.Value(column);
    if (!value)
        return 0;
    const std::string_view digits = platform::Trimmed(*value);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

}  // namespace

std::vector<std::string> TriggerDefinitionColumns(const interbase::ServerCapabilities& server)
{
    std::vector<std::string> columns = {"RDB$TRIGGER_TYPE", "RDB$TRIGGER_SEQUENCE", "RDB$TRIGGER_INACTIVE",
                                        "RDB$TRIGGER_SOURCE", "RDB$DESCRIPTION"};
    if (server.externalTriggers)
        columns.push_back("RDB$ENGINE_NAME");
    if (server.sqlSecurity)
        columns.push_back("RDB$SQL_SECURITY");
    return columns;
}

TriggerDefinition ReadTriggerDefinition(const CatalogRow& row, const std::string& table, const std::string& name)
{
    TriggerDefinition definition;
    definition.table = table;
    definition.name = name;
    definition.type = IntegerColumn(row, "RDB$TRIGGER_TYPE");
    definition.position = static_cast<int>(IntegerColumn(row, "RDB$TRIGGER_SEQUENCE"));
    definition.inactive = IntegerColumn(row, "RDB$TRIGGER_INACTIVE") != 0;
    definition.source = row.Value("RDB$TRIGGER_SOURCE");
    definition.description = row.Value("RDB$DESCRIPTION");
    // BOOLEAN, as the driver gives it.
    if (const std::optional<std::string> security = row.Value("RDB$SQL_SECURITY"))
        definition.sqlSecurityDefiner = platform::Trimmed(*security) == "TRUE";
    if (const std::optional<std::string> engine = row.Value("RDB$ENGINE_NAME")) {
        const std::string_view name = platform::Trimmed(*engine);
        if (!name.empty())
            definition.engine = std::string(name);
    }
    return definition;
}

// The catalog encodes a table trigger's type as one more than a number whose
// lowest bit is the phase (0 before, 1 after) and whose next three pairs of
// bits are the events in the order they were written (1 insert, 2 update,
// 3 delete), ending at the first empty pair. Anything else (database and
// DDL triggers have higher bits set) is not a table trigger.
std::optional<std::string> PhaseAndEvents(std::int64_t type)
{
    if (type < 1 || type > 126)
        return std::nullopt;
    // Type 17 gives 18, binary 10010: phase bit 0, then pairs 1, 2 and 0, so BEFORE INSERT OR
    // UPDATE.
    const std::int64_t code = type + 1;
    static constexpr std::array<const char*, 4> kEvents = {nullptr, "INSERT", "UPDATE", "DELETE"};
    std::string text = (code & 1) ? "AFTER" : "BEFORE";
    unsigned seen = 0;
    bool ended = false;
    for (int slot = 1; slot <= 3; ++slot) {
        const auto event = static_cast<unsigned>((code >> (2 * slot - 1)) & 3);
        if (event == 0) {
            ended = true;
            continue;
        }
        // An event after an empty pair or named twice is no valid type: 9 gives 10, binary 1010,
        // which is INSERT twice.
        if (ended || (seen & (1u << event)))
            return std::nullopt;
        seen |= 1u << event;
        text += slot == 1 ? " " : " OR ";
        text += kEvents[event];
    }
    if (seen == 0)
        return std::nullopt;
    return text;
}

namespace {

std::vector<std::string> SplitAtBlanks(std::string_view line)
{
    std::vector<std::string> words;
    while (!line.empty()) {
        const std::size_t blank = line.find(' ');
        if (blank != 0)
            words.emplace_back(line.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        line.remove_prefix(blank + 1);
    }
    return words;
}

bool IsEvent(const std::string& word)
{
    return word == "INSERT" || word == "UPDATE" || word == "DELETE";
}

}  // namespace

std::optional<CreateStatementParts> ReadCreateStatement(const std::string& create)
{
    const std::size_t lineEnd = create.find('\n');
    if (lineEnd == std::string::npos)
        return std::nullopt;
    std::vector<std::string> words = SplitAtBlanks(std::string_view(create).substr(0, lineEnd));
    // CREATE TRIGGER name FOR table activity phase event [OR event]... POSITION n [SQL SECURITY kind]
    std::string sqlSecurity;
    if (words.size() > 3 && words[words.size() - 3] == "SQL" && words[words.size() - 2] == "SECURITY" &&
        (words.back() == "DEFINER" || words.back() == "INVOKER")) {
        sqlSecurity = words.back();
        words.resize(words.size() - 3);
    }
    if (words.size() < 10 || words[0] != "CREATE" || words[1] != "TRIGGER" || words[3] != "FOR" ||
        (words[5] != "ACTIVE" && words[5] != "INACTIVE") || (words[6] != "BEFORE" && words[6] != "AFTER") ||
        words[words.size() - 2] != "POSITION")
        return std::nullopt;
    CreateStatementParts parts{words[2], words[4],     words[5],    words[6],
                               {},       words.back(), sqlSecurity, create.substr(lineEnd + 1)};
    for (std::size_t at = 7; at < words.size() - 2; at += 2) {
        if (!IsEvent(words[at]) || (at + 1 < words.size() - 2 && words[at + 1] != "OR"))
            return std::nullopt;
        parts.events.push_back(words[at]);
    }
    if (parts.events.empty() || 7 + 2 * parts.events.size() - 1 != words.size() - 2)
        return std::nullopt;
    return parts;
}

std::string CreateStatementOf(const CreateStatementParts& parts)
{
    std::string events;
    for (const std::string& event : parts.events)
        events += (events.empty() ? "" : " OR ") + event;
    return "CREATE TRIGGER " + parts.name + " FOR " + parts.table + " " + parts.activity + " " + parts.phase + " " +
           events + " POSITION " + parts.position +
           (parts.sqlSecurity.empty() ? "" : " SQL SECURITY " + parts.sqlSecurity) + "\n" + parts.source;
}

std::vector<std::string> SplitCreateStatements(const CreateStatementParts& parts, std::vector<std::string>& names)
{
    std::vector<std::string> statements;
    names.clear();
    for (const std::string& event : parts.events) {
        const std::string name = names.empty() ? parts.name : parts.name + "_" + event.substr(0, 1);
        names.push_back(name);
        CreateStatementParts piece = parts;
        piece.name = name;
        piece.events = {event};
        statements.push_back(CreateStatementOf(piece));
    }
    return statements;
}

std::optional<std::string> WhyNotRebuildable(const TriggerDefinition& definition)
{
    if (definition.engine)
        return FormatText(CliTexts::kExternalEngine, definition.name, definition.table, *definition.engine);
    if (!definition.source)
        return FormatText(CliTexts::kNoSource, definition.name, definition.table);
    if (!PhaseAndEvents(definition.type))
        return FormatText(CliTexts::kUnknownTriggerType, definition.name, definition.table,
                          std::to_string(definition.type));
    return std::nullopt;
}

std::string CreateStatement(const TriggerDefinition& definition)
{
    // The clause stands after the position; the stored source never holds it.
    const std::string security = !definition.sqlSecurityDefiner   ? ""
                                 : *definition.sqlSecurityDefiner ? " SQL SECURITY DEFINER"
                                                                  : " SQL SECURITY INVOKER";
    return "CREATE TRIGGER " + definition.name + " FOR " + definition.table +
           (definition.inactive ? " INACTIVE " : " ACTIVE ") + *PhaseAndEvents(definition.type) + " POSITION " +
           std::to_string(definition.position) + security + "\n" + *definition.source;
}

std::optional<std::string> CommentStatement(const TriggerDefinition& definition)
{
    if (!definition.description)
        return std::nullopt;
    return "COMMENT ON TRIGGER " + definition.name + " IS " + QuotedLiteral(*definition.description);
}

std::string QuotedLiteral(const std::string& text)
{
    std::string literal = "'";
    for (const char c : text) {
        literal += c;
        // A quote inside is doubled, so O'Neil becomes 'O''Neil'. This nests: RecreationBlock
        // quotes statements whose description is already quoted, and each level of parsing removes
        // one.
        if (c == '\'')
            literal += '\'';
    }
    literal += '\'';
    return literal;
}
