#pragma once

#include <cstddef>
#include <string_view>

class TSQLQuery;
struct RemovalEntry;

// Told about each step of a removal run, so that a caller can report
// progress, keep a copy of each trigger before it goes, or stop the run
// before a drop. It sends no statement of its own through the run's query.
class RemovalObserver {
public:
    virtual ~RemovalObserver() = default;

    // After the probe of entry `number` (from 1). For a present trigger the
    // query is still open on its catalog row, every column of RDB$TRIGGERS,
    // and its drop follows when this returns: a failure raised here ends the
    // run with nothing sent for the entry.
    virtual void Probed(std::size_t /*number*/, const RemovalEntry& /*entry*/, bool /*present*/,
                        const TSQLQuery& /*catalogRow*/)
    {
    }
    // After the drop of entry `number` has completed, and with it committed.
    virtual void Dropped(std::size_t /*number*/, const RemovalEntry& /*entry*/) {}
    // Asked before each statement of the run (each probe, each drop): true
    // ends the run there, with nothing more sent. A statement under way
    // always completes first.
    virtual bool StopRequested() const { return false; }
};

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
    // The same walk, telling `observer` about each step; it ends early, with
    // what was dropped staying dropped, when the observer asks it to stop.
    void RemoveListedTriggers(RemovalObserver& observer);

private:
    TSQLQuery& query_;
};
