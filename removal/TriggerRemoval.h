#pragma once

#include "removal/CatalogRow.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TSQLQuery;
struct RemovalEntry;

// How a walk of the removal list ended: it reached the end, or it was asked
// to stop and did so between two statements.
enum class RunOutcome { Completed, Stopped };

// Told about each step of a walk of the removal list, so that a caller can
// report progress, keep a copy of each trigger before it goes, or stop the
// walk. It sends no statement of its own through the walk's query.
class RemovalObserver {
public:
    virtual ~RemovalObserver() = default;

    // The RDB$TRIGGERS columns that Probed is handed for a present trigger.
    // None by default: the probe itself reads only the trigger's name.
    virtual std::vector<std::string> CatalogColumns() const { return {}; }

    // After the probe of entry `number` (from 1), with a copy of the columns
    // CatalogColumns names when the trigger is present. Its drop follows when
    // this returns: a failure raised here ends the walk with nothing sent for
    // the entry.
    virtual void Probed(std::size_t /*number*/, const RemovalEntry& /*entry*/, bool /*present*/,
                        const CatalogRow& /*row*/)
    {
    }
    // After the drop of entry `number` has completed, and with it committed.
    virtual void Dropped(std::size_t /*number*/, const RemovalEntry& /*entry*/) {}

    // Asked before each statement of the walk: true ends the walk there, with
    // every statement sent so far complete.
    virtual bool StopRequested() const { return false; }
};

// The removal run's steps over one query. The run also works, and is tested,
// without any window.
class TriggerRemoval {
public:
    // Keeps a reference only: the query must outlive it.
    explicit TriggerRemoval(TSQLQuery& query) : query_(query) {}

    // True when the catalog holds no trigger `trigger` on table `relation`.
    // Leaves the query open on the catalog result.
    bool IsTriggerAbsent(std::string_view relation, std::string_view trigger);

    // Drops the trigger; leaves the query closed.
    void DropTrigger(std::string_view trigger);

    // Walks the removal list in order, dropping each listed trigger that is
    // present on its listed table. Catches nothing: the first failure ends
    // the walk, and what was dropped before it stays dropped.
    RunOutcome RemoveListedTriggers();
    RunOutcome RemoveListedTriggers(RemovalObserver& observer);

    // The same walk with the probes alone: nothing is dropped.
    RunOutcome ProbeListedTriggers(RemovalObserver& observer);

private:
    RunOutcome Walk(RemovalObserver& observer, bool drop);

    TSQLQuery& query_;
};
