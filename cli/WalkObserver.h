#pragma once

#include "cli/CliErrors.h"
#include "cli/CommandControl.h"
#include "cli/PresentTriggers.h"
#include "cli/Progress.h"
#include "cli/Report.h"
#include "removal/TriggerRemoval.h"

#include <vector>

class BackupKeeper;

// An entry of the report for each pair of the removal list, in list order.
std::vector<ReportEntry> ListedEntries();

// Marks the report's entries as one read found the listed triggers: those
// in `present` to drop, with `result`, every other one absent.
void MarkPresent(Report& report, const std::vector<PresentTrigger>& present, EntryResult result);

// The eyes of run's walk of the removal list: marks each probed entry in
// the report and shows it; stops the walk when the control asks. A present
// entry's result waits for its drop. (plan reads the present triggers with
// one statement instead.)
class ReportingObserver : public RemovalObserver {
public:
    ReportingObserver(Report& report, Progress& progress, CommandControl& control);

    bool StopRequested() const override;
    void Probed(std::size_t number, const RemovalEntry& listed, bool present, const CatalogRow& row) override;
    void Dropped(std::size_t number, const RemovalEntry& listed) override;

protected:
    ReportEntry& Entry(std::size_t number) { return report_.entries[number - 1]; }

private:
    void Show(const ReportEntry& entry) { progress_.Show(entry, report_.entries.size()); }

    Report& report_;
    Progress& progress_;
    CommandControl& control_;
};

// The run's eyes with a backup: each present trigger is kept in the backup,
// durably, before the run drops it.
class BackingUpObserver : public ReportingObserver {
public:
    BackingUpObserver(Report& report, Progress& progress, CommandControl& control, BackupKeeper& keeper);

    std::vector<std::string> CatalogColumns() const override;
    void Probed(std::size_t number, const RemovalEntry& listed, bool present, const CatalogRow& row) override;

private:
    BackupKeeper& keeper_;
};

// Runs `walk`, which handles the report's entries in order. A failure in it
// ends at the first entry not yet handled, which is marked as failed unless
// the walk refused it (and marked it so) itself.
template <typename Walk>
auto WalkEntries(Report& report, Walk&& walk) -> decltype(walk())
{
    try {
        return walk();
    } catch (const EUnrecoverableTrigger&) {
        throw;
    } catch (...) {
        if (ReportEntry* current = report.Current())
            current->result = EntryResult::Failed;
        throw;
    }
}
