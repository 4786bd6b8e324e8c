#include "cli/WalkObserver.h"

#include "cli/BackupKeeper.h"
#include "cli/TriggerDefinition.h"
#include "removal/RemovalList.h"

std::vector<ReportEntry> ListedEntries()
{
    std::vector<ReportEntry> entries;
    for (std::size_t i = 0; i < kRemovalList.size(); ++i)
        entries.emplace_back(i + 1, std::string(kRemovalList[i].table), std::string(kRemovalList[i].trigger));
    return entries;
}

void MarkPresent(Report& report, const std::vector<PresentTrigger>& present, EntryResult result)
{
    for (ReportEntry& entry : report.entries) {
        entry.found = false;
        entry.action = EntryAction::None;
        entry.result = EntryResult::Absent;
    }
    for (const PresentTrigger& trigger : present) {
        ReportEntry& entry = report.entries[trigger.number - 1];
        entry.found = true;
        entry.action = EntryAction::Drop;
        entry.result = result;
    }
}

ReportingObserver::ReportingObserver(Report& report, Progress& progress, CommandControl& control)
    : report_(report), progress_(progress), control_(control)
{
}

bool ReportingObserver::StopRequested() const
{
    return control_.StopRequested();
}

void ReportingObserver::Probed(std::size_t number, const RemovalEntry& /*listed*/, bool present,
                               const CatalogRow& /*row*/)
{
    ReportEntry& entry = Entry(number);
    entry.found = present;
    entry.action = present ? EntryAction::Drop : EntryAction::None;
    if (present)
        return;
    entry.result = EntryResult::Absent;
    Show(entry);
}

void ReportingObserver::Dropped(std::size_t number, const RemovalEntry& /*listed*/)
{
    ReportEntry& entry = Entry(number);
    entry.result = EntryResult::Dropped;
    Show(entry);
}

BackingUpObserver::BackingUpObserver(Report& report, Progress& progress, CommandControl& control, BackupKeeper& keeper)
    : ReportingObserver(report, progress, control), keeper_(keeper)
{
}

std::vector<std::string> BackingUpObserver::CatalogColumns() const
{
    return TriggerDefinitionColumns(keeper_.Server().can);
}

void BackingUpObserver::Probed(std::size_t number, const RemovalEntry& listed, bool present, const CatalogRow& row)
{
    ReportingObserver::Probed(number, listed, present, row);
    if (present)
        keeper_.BackUpBeforeDrop(
            number, ReadTriggerDefinition(row, std::string(listed.table), std::string(listed.trigger)), Entry(number));
}
