#pragma once

#include "tests/fixtures/FirebirdAttachment.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// A table trigger's row of RDB$TRIGGERS, BLOBs included byte for byte as the
// database stores them (read with no character set, which hands over the
// stored UTF-8 unchanged). The lengths and hashes are the server's own
// OCTET_LENGTH and HASH of the stored BLOBs, a reading that does not go
// through the driver whose BLOB reading the tests rely on.
struct CatalogTrigger {
    std::string table;
    std::string type;
    std::string position;
    std::string inactive;
    std::optional<std::string> source;
    std::optional<std::string> description;
    std::string sourceFingerprint;       // "<octet length>/<hash>"
    std::string descriptionFingerprint;  // likewise
    std::string blrFingerprint;          // the compiled trigger, likewise
    std::string flags;                   // RDB$FLAGS and RDB$VALID_BLR

    bool operator==(const CatalogTrigger&) const = default;
};
std::ostream& operator<<(std::ostream& out, const CatalogTrigger& trigger);

// Trigger name to its row, for every trigger on a table.
using TriggerCatalog = std::map<std::string, CatalogTrigger>;

// The triggers in which two catalogs differ, one line each, for a failure
// message that a catalog of a hundred triggers would drown.
std::string CatalogDifferences(const TriggerCatalog& actual, const TriggerCatalog& expected);

TriggerCatalog ReadTriggerCatalog(const std::string& database);

// The definition as a catalog comparison after a restore needs it: what the
// trigger does and says, not how the engine compiled it or flags it.
TriggerCatalog Definitions(TriggerCatalog catalog);

// The catalog less every listed trigger on its listed table: what a run
// leaves.
TriggerCatalog WithoutListed(TriggerCatalog catalog);

// The listed triggers that are no longer on their listed tables, in list
// order.
std::vector<std::string> DroppedListed(const TriggerCatalog& catalog);
// The same from trigger names and their tables, as a server database tells them.
std::vector<std::string> DroppedListed(const TriggerTables& triggers);

// Runs statements in a UTF-8 attachment as SYSDBA, each committed on its
// own, so that non-ASCII text reaches the catalog unchanged.
void ExecuteInUtf8(const std::string& database, const std::vector<std::string>& statements);

// The bytes that the triggers on REC_MASTER leave in REC_NO of a new row
// `id`, in the column's own character set, inserted as `user`.
std::string RecordNumberWritten(const std::string& database, const std::string& user, const std::string& password,
                                int id);

// The one value of a one-row, one-column query, null as nullopt.
std::optional<std::string> QueryValue(const std::string& database, const std::string& sql);
