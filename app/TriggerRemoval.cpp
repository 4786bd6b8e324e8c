#include "app/TriggerRemoval.h"

#include "app/RemovalList.h"
#include "db/SqlQuery.h"

#include <string>

// The names come only from the built-in removal list, upper-case identifiers
// exactly as the catalog stores them, so they go into the statement text as
// they stand.

bool IsTriggerAbsent(TSQLQuery& query, std::string_view relation, std::string_view trigger)
{
    query.Close();
    query.ClearText();
    query.AddLine("SELECT * FROM RDB$TRIGGERS ");
    query.AddLine(" WHERE RDB$RELATION_NAME = '" + std::string(relation) + "'");
    query.AddLine(" AND RDB$TRIGGER_NAME = '" + std::string(trigger) + "'");
    query.Open();
    // No row at all also reads as null: the trigger is not on that table.
    return query.FieldByName("RDB$TRIGGER_NAME").IsNull;
}

void DropTrigger(TSQLQuery& query, std::string_view trigger)
{
    query.Close();
    query.ClearText();
    query.AddLine("DROP TRIGGER " + std::string(trigger));
    query.ExecSQL();
}

void RemoveListedTriggers(TSQLQuery& query)
{
    for (const RemovalEntry& entry : kRemovalList) {
        if (!IsTriggerAbsent(query, entry.table, entry.trigger))
            DropTrigger(query, entry.trigger);
    }
}
