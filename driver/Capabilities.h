#pragma once

#include <cstddef>
#include <string_view>

#include "driver/Generation.h"

namespace interbase {

// What a server of a generation can do, as far as the statements sent to it
// depend on it, and what a client of a generation does: one table each
// (ServerCapabilitiesOf, ClientCapabilitiesOf), read once per attachment, so
// that nothing is chosen by comparing versions anywhere else. A generation
// not known to have a capability is taken not to have it: what is sent to an
// unknown server is what every server takes.
struct ServerCapabilities {
    // Triggers that fire on several events ("AFTER INSERT OR UPDATE"):
    // Firebird 1.5. InterBase never had them.
    bool multiEventTriggers = false;
    // EXECUTE BLOCK, and EXECUTE STATEMENT within it: Firebird 2.0.
    bool executeBlock = false;
    // COMMENT ON: Firebird 2.0. Before, a description can be given only by
    // writing the catalog, which this program never does.
    bool commentOn = false;
    // EXECUTE STATEMENT reads its text in the database's own dialect,
    // whatever the connection's: Firebird 2.0.
    bool executeStatementInDatabaseDialect = false;
    // CAST of a text BLOB to a string, and OCTET_LENGTH of a BLOB: Firebird
    // 2.1.
    bool blobStringCasts = false;
    // The character set the catalog keeps its texts in (the domain of
    // RDB$TRIGGER_SOURCE): UNICODE_FSS up to 3.0, UTF8 from 4.0. A cast of a
    // catalog text must name it: without one, the cast takes the database's
    // default character set on Firebird 2.5, and the text arrives in the
    // wrong one.
    std::string_view catalogCharacterSet = "UNICODE_FSS";
    // The monitoring tables (MON$ATTACHMENTS ...): Firebird 2.1; their
    // MON$SYSTEM_FLAG, which tells the server's own attachments: 3.0.
    bool monitoringTables = false;
    bool monitoringSystemFlag = false;
    // RDB$TRIGGERS.RDB$ENGINE_NAME and RDB$ENTRYPOINT, triggers of an
    // external engine, whose body lies outside the database: Firebird 3.0.
    bool externalTriggers = false;
    // RDB$TRIGGERS.RDB$SQL_SECURITY and CREATE TRIGGER ... SQL SECURITY:
    // Firebird 4.0.
    bool sqlSecurity = false;
    // SET BIND OF ... TO LEGACY: the attachment is handed the types that
    // came after a client in the form its clients knew (a BOOLEAN as the
    // CHAR(5) 'TRUE' or 'FALSE'): Firebird 4.0.
    bool legacyBinding = false;
    // What decides who may drop a table's triggers, beyond SYSDBA and the
    // owners of the database and of the table: the role RDB$ADMIN, in use
    // (Firebird 2.5); the privilege ALTER ANY TABLE, kept in
    // RDB$USER_PRIVILEGES on 'SQL$TABLES', and the database's owner in
    // MON$DATABASE.MON$OWNER (3.0); the system privileges a role carries,
    // asked with RDB$SYSTEM_PRIVILEGE, roles in use with RDB$ROLE_IN_USE,
    // default roles included (4.0).
    bool adminRole = false;
    bool anyTablePrivileges = false;
    bool systemPrivileges = false;
    // The longest text, in bytes, that EXECUTE STATEMENT runs; 0 where the
    // server has no EXECUTE STATEMENT.
    std::size_t executeStatementBytes = 0;
    // The longest statement text, in bytes, that the server prepares.
    std::size_t statementBytes = 0;
};

ServerCapabilities ServerCapabilitiesOf(const Generation& server);

// What a client library of a generation does with what it is given.
struct ClientCapabilities {
    // It takes the file name, the user name and the password in UTF-8, and
    // is told so (isc_dpb_utf8_filename): Firebird 2.5. Older clients take
    // them in the system's code page and pass them on unchanged.
    bool utf8Texts = false;
    // It keeps the connect timeout for the whole attach itself: Firebird
    // 3.0. Older clients wait for each step of it again: twice the timeout
    // and 2 seconds, as InterBase 7.1's and Firebird 1.5's to 2.5's were
    // seen to.
    bool keepsConnectTimeout = false;
    // The longest statement text, in bytes, that the client sends: clients
    // before Firebird 3.0 cut a longer one, whatever the server takes.
    std::size_t statementBytes = 0;
    // It describes a BOOLEAN column: Firebird 3.0. Before, any query with
    // one fails at its prepare ("Incorrect values within SQLDA structure").
    bool booleanColumns = false;
};

ClientCapabilities ClientCapabilitiesOf(const Generation& client);

}  // namespace interbase
