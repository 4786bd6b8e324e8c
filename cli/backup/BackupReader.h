#pragma once

#include "cli/backup/BackupFormat.h"

#include <string>
#include <string_view>

// Reads a backup script. An empty file, or one that ends inside the header,
// is the backup of a run that ended before it dropped anything: no entries.
// Throws EDamagedBackup for a damaged header or entry (with the entry's
// place, its line and the reason), and EBackupError for a file that is not a
// backup.
Backup ParseBackup(std::string_view text, const std::string& path);
