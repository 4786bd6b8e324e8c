#pragma once

#include "db/ConnectionInformation.h"

#include <optional>
#include <string>
#include <vector>

struct TriggerDefinition;

// One statement that runs the CREATE TRIGGER of a backup entry and then its
// COMMENT ON TRIGGER, if any, in the one transaction that the driver gives
// every statement: an EXECUTE BLOCK handing each to EXECUTE STATEMENT. Either
// both take effect or neither does, so a trigger never comes back without
// its description. The texts pass as BLOBs in the attachment's character set
// `characterSet`, built from literals of at most 16000 bytes each, so a
// source of any length fits (a string literal holds at most 64 KB, a VARCHAR
// 32 KB).
std::string RecreationBlock(const std::string& create, const std::optional<std::string>& comment,
                            const std::string& characterSet);

// Where a trigger is to be created again: the server and the client of the
// connection, and the dialect in which a statement sent as it stands is
// read (EXECUTE STATEMENT reads its text in the database's own).
struct RecreationTarget {
    DatabaseInformation server;
    ClientInformation client;
    int connectionDialect = 3;

    // The database's SQL dialect where the server tells it; where it does
    // not, the connection's stands for it.
    int DatabaseDialect() const { return server.sqlDialect != 0 ? server.sqlDialect : connectionDialect; }
    // Whether a statement sent as it stands, read in the connection's
    // dialect, is read in another than the database's, in which the
    // triggers' sources were written.
    bool DialectsDiffer() const { return DatabaseDialect() != connectionDialect; }
};

// How restore creates a backup entry's trigger again on its target, all of
// it or none:
// - where the server has EXECUTE BLOCK (Firebird 2.0 on) and the texts fit
//   its EXECUTE STATEMENT and the statement fits the client and the server:
//   the one RecreationBlock statement, with the description;
// - otherwise each CREATE TRIGGER, and the COMMENT ON where the server has
//   it, executed directly, in a transaction of the caller's own (Firebird
//   2.5's EXECUTE STATEMENT takes 32767 bytes at most); before Firebird 2.0
//   the description is left out, since such a server has no COMMENT ON;
// - a multi-event trigger on a server without them (InterBase, Firebird
//   1.0): one trigger per event (SplitCreateStatements), only when the user
//   allows it.
struct Recreation {
    std::vector<std::string> statements;
    // The statements run in a transaction that the caller begins and
    // commits; otherwise there is one statement, which commits itself.
    bool ownTransaction = false;
    // The entry had a description that this server cannot be given.
    bool descriptionLeftOut = false;
    // The SQL SECURITY ("DEFINER", "INVOKER") the entry named and this
    // server has none of (before Firebird 4.0); empty otherwise.
    std::string sqlSecurityLeftOut;
    // The triggers that a split makes, in order; empty when not split.
    std::vector<std::string> splitInto;
};

// Why the entry's trigger cannot be created again on `target`, or nullopt.
struct NotRecreatable {
    std::string text;
    // A split by events would make it: run and restore may be allowed to.
    bool splitWouldDo = false;
};
std::optional<NotRecreatable> WhyNotRecreatable(const std::string& trigger, const std::string& table,
                                                const std::string& create, const std::optional<std::string>& comment,
                                                const RecreationTarget& target, bool splitAllowed);
// The same for a trigger read from the database, by the CREATE TRIGGER and
// the COMMENT ON that its definition makes.
std::optional<NotRecreatable> WhyNotRecreatable(const TriggerDefinition& definition, const RecreationTarget& target,
                                                bool splitAllowed);
// Whether WhyNotRecreatable can refuse any trigger on `target`: false where
// nothing a trigger holds can be too long for it, and it has triggers on
// several events or a split is allowed.
bool MayRefuseUnrecreatable(const RecreationTarget& target, bool splitAllowed);

// Only for an entry that WhyNotRecreatable passes.
Recreation RecreationFor(const std::string& create, const std::optional<std::string>& comment,
                         const std::string& characterSet, const RecreationTarget& target);
