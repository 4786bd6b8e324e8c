#pragma once

#include "driver/Capabilities.h"
#include "removal/CatalogRow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A table trigger as the catalog (RDB$TRIGGERS) describes it: enough to
// create it again exactly as it was.
struct TriggerDefinition {
    std::string table;
    std::string name;
    std::int64_t type = 0;  // RDB$TRIGGER_TYPE: phase and events
    int position = 0;       // RDB$TRIGGER_SEQUENCE
    bool inactive = false;  // RDB$TRIGGER_INACTIVE
    // As stored, byte for byte; none for a trigger compiled without source
    // (or an external one, whose body lies outside the database).
    std::optional<std::string> source;
    std::optional<std::string> description;
    // RDB$SQL_SECURITY (Firebird 4.0 on): true for SQL SECURITY DEFINER,
    // false for INVOKER; none where the trigger names neither, or the
    // server knows no such thing.
    std::optional<bool> sqlSecurityDefiner;
    // RDB$ENGINE_NAME (Firebird 3.0 on): the external engine the trigger's
    // code runs in, outside the database; none for a trigger in PSQL.
    std::optional<std::string> engine;
};

// The RDB$TRIGGERS columns a definition is read from, on such a server.
std::vector<std::string> TriggerDefinitionColumns(const interbase::ServerCapabilities& server);

// The definition from a catalog row holding those columns, for the trigger
// `name` on `table`.
TriggerDefinition ReadTriggerDefinition(const CatalogRow& row, const std::string& table, const std::string& name);

// "BEFORE INSERT OR UPDATE" and the like for a table trigger's type, with the
// events in the catalog's order; nullopt for a type that is not one of a
// table trigger (a database or DDL trigger, or an unknown encoding).
std::optional<std::string> PhaseAndEvents(std::int64_t type);

// Why the trigger cannot be created again from its definition, or nullopt
// when it can: no source text, code in an external engine, or a type that
// is not a table trigger's.
std::optional<std::string> WhyNotRebuildable(const TriggerDefinition& definition);

// The statement that creates the trigger again: a header line with name,
// table, activity, phase, events, position and, where the trigger names it,
// its SQL SECURITY, then the source as stored.
// Only for a definition that WhyNotRebuildable passes.
std::string CreateStatement(const TriggerDefinition& definition);

// COMMENT ON TRIGGER with the description as a string literal; nullopt when
// there is no description.
std::optional<std::string> CommentStatement(const TriggerDefinition& definition);

// `text` as an SQL string literal: in single quotes, each quote doubled.
std::string QuotedLiteral(const std::string& text);

// The parts of a statement that CreateStatement wrote, read back from its
// header line; nullopt for any other text.
struct CreateStatementParts {
    std::string name;
    std::string table;
    std::string activity;  // "ACTIVE" or "INACTIVE"
    std::string phase;     // "BEFORE" or "AFTER"
    std::vector<std::string> events;
    std::string position;
    std::string sqlSecurity;  // "DEFINER", "INVOKER", or empty where the header names none
    std::string source;       // after the header line, as stored
};

// The statement CreateStatement writes for `parts`.
std::string CreateStatementOf(const CreateStatementParts& parts);
std::optional<CreateStatementParts> ReadCreateStatement(const std::string& create);

// The statements that create a multi-event trigger as one trigger per event,
// for a server without multi-event triggers: the first event keeps the
// trigger's name, each further one gets the name with "_" and the event's
// initial (PRODUCTTRIGGER1_U). Each has the trigger's activity, phase,
// position and source. The names, in the same order, in `names`.
std::vector<std::string> SplitCreateStatements(const CreateStatementParts& parts, std::vector<std::string>& names);
