#pragma once

#include "db/ConnectionInformation.h"

#include <optional>
#include <string>
#include <vector>

class TSQLConnection;

// The statements that drop `triggers` in the caller's transaction: one
// EXECUTE BLOCK running each DROP TRIGGER through EXECUTE STATEMENT where
// the server has both (Firebird 2.0 and later), a DROP TRIGGER each
// otherwise. Before each drop the block notes the trigger's name in the
// session's context, so that a refusal can be put down to its trigger.
// Names are quoted as identifiers in dialect 3; dialect 1 knows no quoted
// identifiers, and the list's names need none.
std::vector<std::string> DropStatements(const std::vector<std::string>& triggers, const DatabaseInformation& server,
                                        int dialect);

// The trigger whose drop the block was at when it failed, read from the
// session's context in the failed transaction; nullopt where the server
// keeps no context. Only for an open connection.
std::optional<std::string> TriggerBeingDropped(TSQLConnection& connection, const DatabaseInformation& server);
