#include "cli/Report.h"

#include <algorithm>

ReportEntry* Report::Current()
{
    auto entry = std::find_if(entries.begin(), entries.end(), [](const ReportEntry& candidate) {
        return candidate.result == EntryResult::NotAttempted;
    });
    return entry == entries.end() ? nullptr : &*entry;
}

std::size_t Report::Count(EntryResult result) const
{
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(),
                                                  [&](const ReportEntry& entry) { return entry.result == result; }));
}

std::string_view MarkText(CheckFinding::Mark mark)
{
    switch (mark) {
    case CheckFinding::Mark::Ok:
        return "ok";
    case CheckFinding::Mark::Warn:
        return "warn";
    case CheckFinding::Mark::Fail:
        return "fail";
    }
    return "";
}

bool Report::AnyFindingFails() const
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const CheckFinding& finding) { return finding.mark == CheckFinding::Mark::Fail; });
}

bool Report::HasTriggerFacts() const
{
    return std::any_of(entries.begin(), entries.end(),
                       [](const ReportEntry& entry) { return entry.facts.has_value(); });
}
