#include "app/TriggerRemoval.h"

#include "app/RemovalList.h"
#include "db/SqlQuery.h"

#include <string>

// The names come only from the built-in removal list, upper-case identifiers
// exactly as the catalog stores them, so they go into the statement text as
// they stand.

bool TriggerRemoval::IsTriggerAbsent(std::string_view relation, std::string_view trigger)
{
    query_.Close();
    query_.ClearText();
    query_.AddLine("SELECT * FROM RDB$TRIGGERS ");
    query_.AddLine(" WHERE RDB$RELATION_NAME = '" + std::string(relation) + "'");
    query_.AddLine(" AND RDB$TRIGGER_NAME = '" + std::string(trigger) + "'");
    query_.Open();
    // No row at all also reads as null: the trigger is not on that table.
    return query_.FieldByName("RDB$TRIGGER_NAME").IsNull;
}

void TriggerRemoval::DropTrigger(std::string_view trigger)
{
    query_.Close();
    query_.ClearText();
    query_.AddLine("DROP TRIGGER " + std::string(trigger));
    query_.ExecSQL();
}

void TriggerRemoval::RemoveListedTriggers()
{
    RemovalObserver nobody;
    RemoveListedTriggers(nobody);
}

void TriggerRemoval::RemoveListedTriggers(RemovalObserver& observer)
{
    for (std::size_t index = 0; index < kRemovalList.size(); ++index) {
        const RemovalEntry& entry = kRemovalList[index];
        if (observer.StopRequested())
            return;
        const bool present = !IsTriggerAbsent(entry.table, entry.trigger);
        observer.Probed(index + 1, entry, present, query_);
        if (present) {
            if (observer.StopRequested())
                return;
            DropTrigger(entry.trigger);
            observer.Dropped(index + 1, entry);
        }
    }
}
