#pragma once

#include "cli/backup/BackupFormat.h"

#include <string>

// Refuses, with EUnlistedEntry, a backup that holds an entry this tool does
// not write: one whose (table, trigger) pair is not on the removal list, or
// whose number is not that pair's place in the list, or that does not come
// after the entry before it in the list's order. A backup is no
// authentication, so restore brings back only what a run can have removed,
// unless `allowUnlisted` says a technician knows better.
void RefuseUnlistedEntries(const Backup& backup, const std::string& path, bool allowUnlisted);
