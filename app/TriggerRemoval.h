#pragma once

#include <string_view>

class TSQLQuery;

// The removal run's steps over one query. The main window is one of these,
// over its own query, so that the probe, the drop step and the run are its
// operations; the run also works, and is tested, without any window.
class TriggerRemoval {
public:
    // Keeps a reference only: the window hands over its query before
    // constructing it.
    explicit TriggerRemoval(TSQLQuery& query) : query_(query) {}

    // True when the catalog holds no trigger `trigger` on table `relation`.
    // Leaves the query open on the catalog result.
    bool IsTriggerAbsent(std::string_view relation, std::string_view trigger);

    // Drops the trigger; leaves the query closed.
    void DropTrigger(std::string_view trigger);

    // Walks the removal list in order, dropping each listed trigger that is
    // present on its listed table. Catches nothing: the first failure ends
    // the walk, and what was dropped before it stays dropped.
    void RemoveListedTriggers();

private:
    TSQLQuery& query_;
};
