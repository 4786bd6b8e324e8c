#pragma once

#include <string_view>

class TSQLQuery;

// True when the catalog holds no trigger `trigger` on table `relation`.
// Leaves the query open on the catalog result.
bool IsTriggerAbsent(TSQLQuery& query, std::string_view relation, std::string_view trigger);

// Drops the trigger; leaves the query closed.
void DropTrigger(TSQLQuery& query, std::string_view trigger);

// Walks the removal list in order, dropping each listed trigger that is
// present on its listed table. Catches nothing: the first failure ends the
// walk, and what was dropped before it stays dropped.
void RemoveListedTriggers(TSQLQuery& query);
