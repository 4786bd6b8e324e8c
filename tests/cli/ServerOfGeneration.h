#pragma once

#include "db/ConnectionInformation.h"

// What the connection tells of a server of `family` `major`.`minor` in
// dialect 3, for a test of the statements chosen for each generation
// without one.
inline DatabaseInformation ServerOfGeneration(interbase::Generation::Family family, int major, int minor)
{
    DatabaseInformation server;
    server.serverGeneration = interbase::Generation{family, major, minor};
    server.can = interbase::ServerCapabilitiesOf(server.serverGeneration);
    server.sqlDialect = 3;
    return server;
}
