#pragma once

#include "cli/TriggerDefinition.h"
#include "db/ConnectionInformation.h"

#include <optional>
#include <string>
#include <vector>

class TSQLConnection;

// The removal all at once, for a run over a slow link: one statement reads
// which listed triggers are present with their definitions, and all drops
// go in one transaction, committed once. Every statement is built from the
// built-in list alone; the names read back are only compared with it.

// A listed trigger found on its listed table.
struct PresentTrigger {
    std::size_t number = 0;  // in the removal list
    TriggerDefinition definition;
};

// The listed triggers present on their listed tables, in list order, read
// with one statement in the connection's transaction. The texts come inline
// where the server can cast a BLOB to a string and they fit, so that only
// the rare long one costs the round trips of a BLOB read.
std::vector<PresentTrigger> ReadPresentTriggers(TSQLConnection& connection, const ProductGeneration& server);

// The statement that finds the listed pairs: the trigger names of the list
// in one IN list (the table is compared afterwards), and with `inlineTexts`
// the source and description cast to strings where they fit.
std::string PresentTriggersQuery(bool inlineTexts);

// The statements that drop `triggers` in the caller's transaction: one
// EXECUTE BLOCK running each DROP TRIGGER through EXECUTE STATEMENT where
// the server has both (Firebird 2.0 and later), a DROP TRIGGER each
// otherwise. Before each drop the block notes the trigger's name in the
// session's context, so that a refusal can be put down to its trigger.
// Names are quoted as identifiers in dialect 3; dialect 1 knows no quoted
// identifiers, and the list's names need none.
std::vector<std::string> DropStatements(const std::vector<std::string>& triggers, const ProductGeneration& server,
                                        int dialect);

// The trigger whose drop the block was at when it failed, read from the
// session's context in the failed transaction; nullopt where the server
// keeps no context.
std::optional<std::string> TriggerBeingDropped(TSQLConnection& connection, const ProductGeneration& server);
