/*
 * Walks the entries in file order, looks each pair up in the removal list and throws at the first
 * mismatch, so later entries go unreported.
 */
#include "cli/backup/ListedEntries.h"

#include "cli/CliErrors.h"
#include "cli/CliTexts.h"
#include "platform/FailureTexts.h"
#include "removal/RemovalList.h"

void RefuseUnlistedEntries(const Backup& backup, const std::string& path, bool allowUnlisted)
{
    if (allowUnlisted)
        return;
    // List numbers start at 1, so 0 lets any listed first entry pass.
    std::size_t previous = 0;
    for (std::size_t i = 0; i < backup.items.size(); ++i) {
        const BackupItem& item = backup.items[i];
        const std::optional<std::size_t> listed = ListedNumber(item.table, item.trigger);
        // The entry's position in this file, counted from 1, which differs from its list number
        // once triggers are skipped.
        const std::string place = std::to_string(i + 1);
        if (!listed)
            throw EUnlistedEntry(FormatText(CliTexts::kUnlistedEntry, place, path, item.trigger, item.table));
        const std::size_t number = *listed;
        if (item.number != number)
            throw EUnlistedEntry(FormatText(CliTexts::kMisnumberedEntry, place, path, std::to_string(item.number),
                                            item.trigger, item.table, std::to_string(number)));
        // Equality also fails, which catches duplicates: after 5, another 5 or a 3 throws, while 9
        // passes.
        if (number <= previous)
            throw EUnlistedEntry(
                FormatText(CliTexts::kEntryOutOfOrder, place, path, std::to_string(number), std::to_string(previous)));
        previous = number;
    }
}
