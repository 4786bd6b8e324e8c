#include "cli/EntryResult.h"

std::string_view ActionText(EntryAction action)
{
    switch (action) {
    case EntryAction::Drop:
        return "drop";
    case EntryAction::None:
        return "none";
    case EntryAction::Create:
        return "create";
    case EntryAction::Skip:
        return "skip";
    }
    return "";
}

std::string_view ResultText(EntryResult result)
{
    switch (result) {
    case EntryResult::NotAttempted:
        return "not attempted";
    case EntryResult::WouldDrop:
        return "would drop";
    case EntryResult::Absent:
        return "absent";
    case EntryResult::Dropped:
        return "dropped";
    case EntryResult::Restored:
        return "restored";
    case EntryResult::AlreadyPresent:
        return "already present";
    case EntryResult::NotRestorable:
        return "not restorable";
    case EntryResult::Refused:
        return "refused";
    case EntryResult::Failed:
        return "failed";
    case EntryResult::RolledBack:
        return "rolled back";
    case EntryResult::Unknown:
        return "not known";
    case EntryResult::DroppedElsewhere:
        return "dropped elsewhere";
    }
    return "";
}
