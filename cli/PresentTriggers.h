#pragma once

#include "cli/ResolvedConnection.h"
#include "cli/TriggerDefinition.h"

#include <cstddef>
#include <string>
#include <vector>

class TSQLConnection;

// The listed triggers present on their listed tables, read with one
// statement in the connection's current transaction (or the driver's own):
// what run --atomic drops and check counts. The statement is built from the
// built-in list alone; the names read back are only compared with it.

// A listed trigger found on its listed table.
struct PresentTrigger {
    std::size_t number = 0;  // in the removal list
    TriggerDefinition definition;
};

// Whether the read brings each trigger's source and description, or only
// its type, position and activity.
enum class TriggerTexts { Read, Left };

// In list order. The texts come inline where the server can cast a BLOB to
// a string and they fit, so that only the rare long one costs the round
// trips of a BLOB read.
std::vector<PresentTrigger> ReadPresentTriggers(TSQLConnection& connection, const DatabaseInformation& server,
                                                TriggerTexts texts = TriggerTexts::Read);

// The statement that finds the listed pairs on such a server: the trigger
// names of the list in one IN list (the table is compared afterwards), with
// the texts or without; where the server can cast a BLOB to a string, the
// source and description cast to strings where they fit.
std::string PresentTriggersQuery(TriggerTexts texts, const interbase::ServerCapabilities& server);
