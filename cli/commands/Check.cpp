// check: why a run will or will not work on this machine, for a technician.
// It reports, in order, the definition files and why they are the ones
// used, the connection definition (never its password, only where it comes
// from), the driver and the client library with their full paths, the
// client's processor and generation and whether it keeps the connect
// timeout, the database (server, on-disk structure, dialect, character set,
// page size, forced writes, read-only), the other attachments where the
// server tells, whether the user may drop the listed triggers, how many are
// present and whether run could back each up and restore could create it
// again, and whether a backup could be written here and would fit. It
// changes nothing: every statement runs read-only.
//
// A run can go ahead when no finding fails; the first failing finding says
// why not, in a technician's words, and what to do.
#include "cli/BackupKeeper.h"
#include "cli/CliTexts.h"
#include "cli/CommandContext.h"
#include "cli/PresentTriggers.h"
#include "cli/Recreation.h"
#include "cli/WritableFolder.h"
#include "cli/backup/BackupFormat.h"
#include "cli/commands/Commands.h"
#include "db/ConnectFailure.h"
#include "db/DefinitionFiles.h"
#include "db/IntegerText.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "platform/Exception.h"
#include "platform/FailureTexts.h"
#include "platform/FreeSpace.h"
#include "platform/FullPath.h"
#include "platform/IniFile.h"
#include "platform/LibraryDependencies.h"
#include "platform/LibraryFile.h"
#include "platform/ProtectedFolder.h"
#include "platform/ServicesFile.h"
#include "platform/Text.h"
#include "removal/RemovalList.h"
#include "removal/RemovalSession.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

using Mark = CheckFinding::Mark;

class Findings {
public:
    explicit Findings(Report& report) : report_(report) {}

    void Add(Mark mark, std::string item, std::string text)
    {
        report_.findings.push_back({mark, std::move(item), std::move(text)});
    }
    bool AnyFailed() const { return report_.AnyFindingFails(); }
    Report& ReportBeingWritten() { return report_; }

private:
    Report& report_;
};

bool IsAscii(const std::string& text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool IsNumber(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "A", "A and B", "A, B, C and D", "A, B, C and 2 more": one name past the
// third is named, never counted.
std::string Listed(const std::vector<std::string>& names)
{
    constexpr std::size_t kShown = 3;
    if (names.size() <= kShown + 1)
        return platform::Enumerated(names);
    std::vector<std::string> shown(names.begin(), names.begin() + kShown);
    shown.push_back(std::to_string(names.size() - kShown) + " more");
    return platform::Enumerated(shown);
}

// "512 bytes", "24 KB", "3.5 MB", "120.0 GB": a size to come rounded up,
// room that is left rounded down, so that neither looks better than it is.
enum class Rounding { Up, Down };
std::string SizeText(std::uint64_t bytes, Rounding rounding)
{
    constexpr std::uint64_t kMegabyte = 1024 * 1024;
    if (bytes < 1024)
        return platform::Counted(static_cast<std::size_t>(bytes), "byte");
    const std::uint64_t unit = bytes < kMegabyte ? 1024 : bytes < 1024 * kMegabyte ? kMegabyte : 1024 * kMegabyte;
    const char* name = unit == 1024 ? " KB" : unit == kMegabyte ? " MB" : " GB";
    // Kilobytes whole, the larger units to a tenth.
    const std::uint64_t parts = unit == 1024 ? 1 : 10;
    const std::uint64_t scaled = bytes / unit * parts + (bytes % unit) * parts / unit +
                                 (rounding == Rounding::Up && (bytes % unit) * parts % unit != 0 ? 1 : 0);
    if (parts == 1)
        return std::to_string(scaled) + name;
    return std::to_string(scaled / 10) + "." + std::to_string(scaled % 10) + name;
}

std::string Seconds(int seconds)
{
    return platform::Counted(static_cast<std::size_t>(seconds), "second");
}

// A definition file where check looked for it, and what it read there:
// nullopt where it found none, or could not read it.
struct DefinitionFileRead {
    std::string path;
    std::optional<platform::IniFile> file;
};

// A definition file: where it is and why that one.
DefinitionFileRead CheckDefinitionFile(Findings& findings, const char* item, const std::optional<std::string>& given,
                                       DefinitionFile file)
{
    DefinitionFileRead read;
    std::string why;
    if (given) {
        read.path = *given;
        why = "named on the command line";
    } else {
        try {
            const DefinitionFileLocation location = LocateDefinitionFileAndSource(file);
            read.path = location.path;
            why = location.registered
                      ? std::string("named by the registry value '") +
                            (file == DefinitionFile::Connections ? kConnectionRegistryValue : kDriverRegistryValue) +
                            "'"
                      : "beside the program, since the registry names none";
        } catch (const Exception& failure) {
            findings.Add(Mark::Fail, item, failure.Message());
            return read;
        }
    }
    try {
        read.file = platform::IniFile::ReadExisting(read.path);
    } catch (const Exception& failure) {
        findings.Add(Mark::Fail, item, failure.Message());
        return read;
    }
    if (read.file)
        findings.Add(Mark::Ok, item, read.path + " (" + why + ")");
    else
        findings.Add(Mark::Fail, item, FormatText(CliTexts::kCheckFileNotFound, read.path, why));
    return read;
}

// Where the password of the connect comes from, in the order in which one
// wins over the next: the password file, the environment variables, the
// definition, and where none of them gives one, ISC_PASSWORD, which the
// client library reads itself when it is handed no password.
std::string PasswordSource(const CommandLine& line, const std::string& definitionPassword)
{
    if (const std::optional<LinePassword> given = LinePasswordOf(line))
        return given->variable ? "from " + *given->variable
                               : "from the file " + line.passwordFile->path + " (--password-file)";
    if (!definitionPassword.empty())
        return "in the definition";
    if (!EnvironmentValue("ISC_PASSWORD").empty())
        return "none given, so the client library takes ISC_PASSWORD from the environment";
    return "none";
}

// The connection definition as the connect procedure will load it, with
// the password only said to be there or not, and from where.
void CheckDefinition(Findings& findings, const CommandLine& line, const DefinitionFileRead& connections)
{
    const std::string name = line.connectionName.value_or("Tavlin");
    // A fleet's shop: its section as the fleet read it, which the connect
    // uses too, whatever the file holds now.
    std::optional<platform::IniFile::Section> shop;
    if (line.connectionLines)
        shop = platform::IniFile::Section{name, *line.connectionLines};
    const platform::IniFile::Section* section = shop               ? &*shop
                                                : connections.file ? connections.file->FindSection(name)
                                                                   : nullptr;
    if (!section) {
        findings.Add(Mark::Fail, "definition", FormatText(CliTexts::kCheckNoSection, name, connections.path));
        return;
    }
    auto value = [&](const char* key) {
        std::string text;
        platform::FindKeyValue(section->lines, key, &text);
        return platform::TrimmedText(text);
    };
    const std::string database = line.database.value_or(value("Database"));
    std::string user = value("User_Name");
    // Without a user name the client library takes ISC_USER, as it takes
    // ISC_PASSWORD.
    if (user.empty() && !EnvironmentValue("ISC_USER").empty())
        user = "(none given, so the client library takes ISC_USER: " + EnvironmentValue("ISC_USER") + ")";
    findings.Add(database.empty() ? Mark::Fail : Mark::Ok, "definition",
                 "[" + name + "] Database=" + database + ", User_Name=" + user + ", password " +
                     PasswordSource(line, value("Password")) + ", SQLDialect=" + value("SQLDialect") +
                     ", ServerCharSet=" + value("ServerCharSet"));
}

// Where the server is, as the connect names it: "host/service:path", or the
// definition's HostName and Server Port where the Database names no server
// (as the driver joins them). A drive letter is no host.
struct ServerAddress {
    std::string host;
    std::string service;  // empty: none given, the client's default (gds_db)
    bool inDatabase = true;
    std::string path;
};

std::optional<ServerAddress> AddressOf(const std::string& database, const TSQLConnection& connection)
{
    const std::size_t colon = database.find(':');
    if (colon != std::string::npos && colon > 1 && !database.starts_with("\\\\") &&
        database.find("://") == std::string::npos) {
        const std::string server = database.substr(0, colon);
        const std::size_t slash = server.find('/');
        return ServerAddress{server.substr(0, slash), slash == std::string::npos ? "" : server.substr(slash + 1), true,
                             database.substr(colon + 1)};
    }
    const std::string host = platform::TrimmedText(connection.ParamValue("HostName"));
    if (host.empty())
        return std::nullopt;
    return ServerAddress{host, platform::TrimmedText(connection.ParamValue("Server Port")), false, database};
}

// The service the client did not find: what to write instead.
std::string ServiceUnknownText(const ServerAddress& address, const ClientInformation& client, const std::string& text)
{
    const std::string services = platform::ServicesFilePath();
    if (address.service.empty())
        return FormatText(CliTexts::kCheckDefaultServiceUnknown, services, text);
    if (!IsNumber(address.service))
        return FormatText(CliTexts::kCheckServiceUnknown, services, address.service, address.service, text);
    // A client that takes the port's number for a service's name: a name
    // for that port, and the Database (or Server Port) that names it.
    const bool defaultPort = address.service == "3050";
    const std::string service = defaultPort ? "gds_db" : "fb_" + address.service;
    std::string rewrite;
    if (!address.inDatabase)
        rewrite = FormatText(CliTexts::kCheckWriteServerPort, service);
    else if (defaultPort)
        rewrite = FormatText(CliTexts::kCheckWriteDatabase, address.host + ":" + address.path);
    else
        rewrite = FormatText(CliTexts::kCheckWriteDatabase, address.host + "/" + service + ":" + address.path);
    const std::string fix = defaultPort ? FormatText(CliTexts::kCheckDefaultPortWithoutService, rewrite)
                                        : FormatText(CliTexts::kCheckAddServiceLine, service, address.service, rewrite);
    return FormatText(CliTexts::kCheckPortTakenForService, client.generation.Name(), address.service, services, fix,
                      text);
}

// A failed connect in a technician's words, by what the client's codes
// say (never by its text, which changes with its release and language),
// with the client's own text after them.
struct FailedConnect {
    std::string text;
    ConnectCause cause = ConnectCause::None;
    // How long the attempt took.
    std::chrono::steady_clock::duration took{};
};

// Clients before Firebird 2.5 give the codes of a server that is not there,
// without the system's number, for one that took the connection and never
// answered, once they give up: twice the timeout and more, where a refused
// connection comes back within a second or two.
bool GaveUpOnASilentServer(const FailedConnect& failed, int timeoutSeconds)
{
    return failed.cause == ConnectCause::NoServer && failed.took >= std::chrono::seconds(timeoutSeconds + 2);
}

std::string ConnectFailureText(const FailedConnect& failed, const TSQLConnection& connection,
                               const ClientInformation& client, const std::string& database)
{
    const std::string& text = failed.text;
    const int timeout = ConnectTimeoutSeconds(connection);
    const std::optional<ServerAddress> address = AddressOf(database, connection);
    const std::string where =
        address ? address->host + (address->service.empty() ? "" : "/" + address->service) : database;
    switch (failed.cause) {
    case ConnectCause::WrongLogin:
        if (!IsAscii(connection.ParamValue("PASSWORD")) && !client.can.utf8Texts)
            return FormatText(CliTexts::kCheckClientTooOldForPassword, client.generation.Name(), text);
        return FormatText(CliTexts::kCheckWrongPassword, text);
    case ConnectCause::NoServer:
        if (GaveUpOnASilentServer(failed, timeout))
            return FormatText(CliTexts::kCheckNothingAnswered, where, Seconds(timeout), text);
        // A client that requires wire encryption hears the same from a
        // server that has none.
        if (client.generation.IsFirebirdFrom(3, 0))
            return FormatText(CliTexts::kCheckNothingListensOrWireCrypt, where, client.generation.Name(), text);
        return FormatText(CliTexts::kCheckNothingListens, where, text);
    case ConnectCause::ServerSilent:
        return FormatText(CliTexts::kCheckServerSilent, Seconds(timeout), text);
    case ConnectCause::ConnectionRejected: {
        // The client gives the same codes for a server that took the
        // connection and never answered (once the timeout is up) and for a
        // server that refused an old client's login (at once): the time the
        // attempt took tells them apart where it was short of the timeout.
        const bool atOnce = failed.took < std::chrono::seconds(timeout);
        const bool oldClient = !client.generation.IsFirebirdFrom(3, 0);
        if (atOnce && oldClient)
            return FormatText(CliTexts::kCheckRejectedAtOnce, client.generation.Name(), CliTexts::kCheckOldClientNeeds,
                              text);
        if (atOnce)
            return FormatText(CliTexts::kCheckRejectedNewClient, text);
        if (oldClient)
            return FormatText(CliTexts::kCheckRejectedOrSilent, Seconds(timeout), client.generation.Name(),
                              CliTexts::kCheckOldClientNeeds, text);
        return FormatText(CliTexts::kCheckServerSilent, Seconds(timeout), text);
    }
    case ConnectCause::HostNotFound:
        // A client that looks the host and the port up together says the
        // same of a service name it does not find.
        if (address && !address->service.empty() && !IsNumber(address->service))
            return FormatText(CliTexts::kCheckHostOrServiceNotFound, address->service, where, address->service,
                              platform::ServicesFilePath(), text);
        return FormatText(CliTexts::kCheckHostNotFound, where, text);
    case ConnectCause::ServiceUnknown:
        if (address)
            return ServiceUnknownText(*address, client, text);
        return FormatText(CliTexts::kCheckDefaultServiceUnknown, platform::ServicesFilePath(), text);
    case ConnectCause::WireEncryption:
        return FormatText(CliTexts::kCheckWireEncryption, text);
    case ConnectCause::DatabaseNotFound:
        return FormatText(CliTexts::kCheckDatabaseNotFound, database, text);
    case ConnectCause::LocalProtocolUnavailable:
        return FormatText(CliTexts::kCheckLocalProtocolUnavailable, database, text);
    case ConnectCause::None:
    case ConnectCause::Other:
        break;
    }
    return text;
}

// A client library that does not end a connect that gets no answer at the
// timeout (every one before Firebird 3): how long the window may wait with
// it, and when the command line gives up.
void CheckConnectTimeout(Findings& findings, const TSQLConnection& connection, const ClientInformation& client)
{
    if (client.can.keepsConnectTimeout)
        return;
    const int timeout = ConnectTimeoutSeconds(connection);
    findings.Add(Mark::Warn, "connect",
                 FormatText(CliTexts::kCheckConnectWaitsTwice, client.generation.Name(), Seconds(timeout),
                            Seconds(2 * timeout + 2), Seconds(ConnectLimitSeconds(connection))));
}

// A library that cannot be loaded: the reason, where one is known.
std::string LoadFailureText(const std::string& library, const std::optional<std::string>& failure)
{
    if (const std::optional<std::string> other = platform::OtherProcessorLibraryText(library))
        return *other;
    if (const std::optional<std::string> missing = platform::MissingDependencyText(library))
        return *missing;
    if (platform::FindLibraryFile(library).empty())
        return FormatText(CliTexts::kCheckClientNotFound, library);
    return failure.value_or(FormatText(FailureTexts::kUnableToLoad, library));
}

// The driver and the client library, as far as the connect attempt got.
void CheckLibraries(Findings& findings, const TSQLConnection& connection, const std::optional<std::string>& failure)
{
    const std::string& driver = connection.DriverLibraryPath();
    if (driver.empty()) {
        const std::string name = platform::TrimmedText(connection.LibraryName);
        const bool notLoaded = failure && *failure == FormatText(FailureTexts::kUnableToLoad, name);
        findings.Add(Mark::Fail, "driver",
                     notLoaded ? platform::MissingDependencyText(name).value_or(*failure)
                               : failure.value_or(FormatText(FailureTexts::kUnableToLoad, name)));
        return;
    }
    findings.Add(Mark::Ok, "driver", driver);
    const std::optional<ClientInformation> client = connection.ClientInfo();
    if (!client) {
        findings.Add(Mark::Fail, "client", LoadFailureText(connection.VendorLib, failure));
        return;
    }
    std::string text = client->path.empty() ? connection.VendorLib : client->path;
    if (!client->path.empty())
        text += " (" + std::string(platform::ProcessorName(platform::FileProcessor(client->path))) + ")";
    text += ", " + client->generation.Name();
    if (!client->versionText.empty())
        text += " (" + client->versionText + ")";
    findings.Add(Mark::Ok, "client", text);
    CheckConnectTimeout(findings, connection, *client);
}

std::optional<std::string> OneValue(TSQLConnection& connection, const std::string& query)
{
    const std::unique_ptr<SqlStatement> statement = connection.Prepare(query);
    statement->Execute();
    if (!statement->Fetch() || statement->IsNull(0))
        return std::nullopt;
    return platform::TrimmedText(statement->Text(0));
}

// The database's own facts; returns its character set. A read-only
// database refuses every drop.
std::string CheckDatabase(Findings& findings, TSQLConnection& connection, const ResolvedConnection& resolved)
{
    const DatabaseInformation& info = resolved.server;
    const std::string characterSet =
        OneValue(connection, "SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE").value_or("NONE");
    std::string text = info.serverGeneration.Name() + " server (" + info.serverVersion + "), ODS " +
                       std::to_string(info.odsMajor) + "." + std::to_string(info.odsMinor) + ", dialect " +
                       std::to_string(info.sqlDialect) + " (the definition's: " + std::to_string(resolved.dialect) +
                       "), character set " + characterSet + ", page size " + std::to_string(info.pageSize);
    if (info.forcedWrites)
        text += std::string(", forced writes ") + (*info.forcedWrites ? "on" : "off");
    if (info.readOnly)
        text += *info.readOnly ? ", read-only" : ", read-write";
    findings.Add(resolved.Target().DialectsDiffer() ? Mark::Warn : Mark::Ok, "database", text);
    if (info.readOnly.value_or(false))
        findings.Add(Mark::Fail, "read-only", std::string(CliTexts::kCheckReadOnly));
    return characterSet;
}

// The other attachments, where the server keeps monitoring tables
// (Firebird 2.1 and later). A user who is neither the owner nor SYSDBA sees
// only their own.
void CheckAttachments(Findings& findings, TSQLConnection& connection, const DatabaseInformation& info)
{
    if (!info.can.monitoringTables) {
        findings.Add(Mark::Ok, "attachments", std::string(CliTexts::kCheckNoMonitoring));
        return;
    }
    const std::unique_ptr<SqlStatement> statement =
        connection.Prepare("SELECT MON$REMOTE_ADDRESS, MON$REMOTE_PROCESS, MON$USER FROM MON$ATTACHMENTS\n"
                           "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$USER IS NOT NULL" +
                           std::string(info.can.monitoringSystemFlag ? " AND MON$SYSTEM_FLAG = 0" : ""));
    statement->Execute();
    std::size_t count = 0;
    std::string who;
    while (statement->Fetch()) {
        ++count;
        auto column = [&](int index) {
            return statement->IsNull(index) ? std::string("?") : platform::TrimmedText(statement->Text(index));
        };
        if (count <= 5)
            who += std::string(who.empty() ? "" : "; ") + column(2) + " from " + column(0) + " (" + column(1) + ")";
    }
    if (count == 0)
        findings.Add(Mark::Ok, "attachments", "no other attachment");
    else
        findings.Add(Mark::Warn, "attachments",
                     FormatText(CliTexts::kCheckOtherAttachments, platform::Counted(count, "other attachment"), who));
}

// Whether the attachment's user may drop a trigger of the table `R`, as a
// condition on that row of RDB$RELATIONS. The rules differ by generation,
// and each form was seen to say exactly what its server then did with a
// DROP TRIGGER: SYSDBA, the database's owner and the table's owner may on
// every server; from Firebird 2.5 the role RDB$ADMIN in use; from 3.0 the
// privilege ALTER ANY TABLE, of the user, of PUBLIC or of the role in use;
// from 4.0 every role in use, default roles included, with it or with the
// system privilege MODIFY_ANY_OBJECT_IN_DATABASE (which SYSDBA, the owner
// and RDB$ADMIN carry).
std::string MayDropCondition(const interbase::ServerCapabilities& can)
{
    const std::string tableOwner = "R.RDB$OWNER_NAME = CURRENT_USER";
    const std::string anyTable =
        "EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES P WHERE P.RDB$RELATION_NAME = 'SQL$TABLES'\n"
        "    AND P.RDB$PRIVILEGE = 'L' AND ((P.RDB$USER_TYPE = 8 AND P.RDB$USER IN (CURRENT_USER, 'PUBLIC'))\n"
        "    OR (P.RDB$USER_TYPE = 13 AND ";
    if (can.systemPrivileges)
        return "RDB$SYSTEM_PRIVILEGE(MODIFY_ANY_OBJECT_IN_DATABASE) OR " + tableOwner + "\n  OR " + anyTable +
               "RDB$ROLE_IN_USE(P.RDB$USER))))";
    std::string condition = "CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE = 'RDB$ADMIN' OR " + tableOwner;
    if (can.anyTablePrivileges)
        return condition + "\n  OR EXISTS (SELECT 1 FROM MON$DATABASE M WHERE M.MON$OWNER = CURRENT_USER)\n  OR " +
               anyTable + "P.RDB$USER = CURRENT_ROLE)))";
    return condition + "\n  OR EXISTS (SELECT 1 FROM RDB$RELATIONS D WHERE D.RDB$RELATION_NAME = 'RDB$DATABASE'\n"
                       "    AND D.RDB$OWNER_NAME = CURRENT_USER)";
}

// How the user can be let drop triggers on such a server, beyond logging
// in as SYSDBA or an owner: ", or ..." or nothing.
std::string WhatToGrant(const interbase::ServerCapabilities& can, const std::string& user)
{
    std::string text;
    if (can.systemPrivileges)
        text = ", or, as SYSDBA, GRANT DEFAULT RDB$ADMIN TO " + user;
    else if (can.adminRole)
        text =
            ", or, as SYSDBA, GRANT RDB$ADMIN TO " + user + " and set RoleName=RDB$ADMIN in the connection definition";
    if (can.anyTablePrivileges)
        text += ", or GRANT ALTER ANY TABLE TO " + user;
    return text;
}

// Whether the user may drop the present listed triggers: a read of the
// catalog, which says what a DROP TRIGGER would meet without sending one.
void CheckRights(Findings& findings, TSQLConnection& connection, const DatabaseInformation& info,
                 const std::vector<PresentTrigger>& present)
{
    std::set<std::string> tables;
    for (const PresentTrigger& trigger : present)
        tables.insert(trigger.definition.table);
    if (tables.empty()) {
        findings.Add(Mark::Ok, "rights", std::string(CliTexts::kCheckNothingToDrop));
        return;
    }
    std::string query = "SELECT R.RDB$RELATION_NAME FROM RDB$RELATIONS R\nWHERE R.RDB$RELATION_NAME IN (";
    for (const std::string& table : tables)
        query += (table == *tables.begin() ? "'" : ", '") + table + "'";
    query += ")\nAND NOT (" + MayDropCondition(info.can) + ")\nORDER BY 1";
    std::string user;
    std::vector<std::string> refused;
    try {
        user = OneValue(connection, "SELECT CURRENT_USER FROM RDB$DATABASE").value_or("");
        const std::unique_ptr<SqlStatement> statement = connection.Prepare(query);
        statement->Execute();
        while (statement->Fetch())
            refused.push_back(platform::TrimmedText(statement->Text(0)));
    } catch (const EDatabaseError& failure) {
        findings.Add(Mark::Warn, "rights", FormatText(CliTexts::kCheckRightsUnknown, failure.Message()));
        return;
    }
    if (refused.empty()) {
        findings.Add(Mark::Ok, "rights",
                     FormatText(CliTexts::kCheckMayDrop, user, platform::Counted(tables.size(), "table")));
        return;
    }
    std::vector<std::string> allowed = {"SYSDBA", "the database's owner", "the table's owner"};
    if (info.can.systemPrivileges)
        allowed.emplace_back("a user with the role RDB$ADMIN in use or granted as a default role");
    else if (info.can.adminRole)
        allowed.emplace_back("a user with the role RDB$ADMIN in use");
    if (info.can.anyTablePrivileges)
        allowed.emplace_back("a user (or role) with the privilege ALTER ANY TABLE");
    findings.Add(Mark::Fail, "rights",
                 FormatText(CliTexts::kCheckMayNotDrop, user,
                            (refused.size() == 1 ? "table " : "tables ") + Listed(refused),
                            platform::Enumerated(allowed, " or "), WhatToGrant(info.can, user)));
}

// The status codes of a text that the connection's character set cannot
// hold, read at fetch: isc_transliteration_failed.
bool IsTransliterationFailure(const EDatabaseError& failure)
{
    constexpr std::int64_t kTransliterationFailed = 335544565;
    return HasErrorCode(failure, kTransliterationFailed);
}

// The present listed triggers whose source or description the connection
// cannot hand over in its character set, each read on its own.
std::vector<std::string> UnreadableTriggers(TSQLConnection& connection, const std::vector<PresentTrigger>& present)
{
    std::vector<std::string> unreadable;
    for (const PresentTrigger& trigger : present) {
        const std::string& name = trigger.definition.name;
        try {
            const std::unique_ptr<SqlStatement> statement =
                connection.Prepare("SELECT RDB$TRIGGER_SOURCE, RDB$DESCRIPTION FROM RDB$TRIGGERS\n"
                                   "WHERE RDB$TRIGGER_NAME = '" +
                                   name + "'");
            statement->Execute();
            if (statement->Fetch()) {
                statement->ValueOf("RDB$TRIGGER_SOURCE");
                statement->ValueOf("RDB$DESCRIPTION");
            }
        } catch (const EDatabaseError& failure) {
            if (IsTransliterationFailure(failure))
                unreadable.push_back(name + " on table " + trigger.definition.table);
        }
    }
    return unreadable;
}

// The present listed triggers, read as run reads them, their texts in the
// connection's character set. A text that character set cannot hold fails
// the read, as it fails the run's: then they are read without their texts,
// and the ones that failed are named. Returns whether the texts came.
bool ReadTriggers(Findings& findings, TSQLConnection& connection, const ResolvedConnection& resolved,
                  const std::string& characterSet, std::vector<PresentTrigger>& present)
{
    const DatabaseInformation& info = resolved.server;
    bool texts = true;
    try {
        present = ReadPresentTriggers(connection, info);
    } catch (const EDatabaseError& failure) {
        if (!IsTransliterationFailure(failure))
            throw;
        present = ReadPresentTriggers(connection, info, TriggerTexts::Left);
        const std::vector<std::string> unreadable = UnreadableTriggers(connection, present);
        findings.Add(
            Mark::Fail, "character set",
            FormatText(CliTexts::kCheckTextsNotReadable, platform::TrimmedText(connection.ParamValue("ServerCharSet")),
                       unreadable.empty() ? std::string("a listed trigger") : Listed(unreadable), failure.Message()));
        texts = false;
    }
    findings.Add(Mark::Ok, "triggers",
                 std::to_string(present.size()) + " of the " + std::to_string(kRemovalList.size()) +
                     " listed triggers are present");
    findings.ReportBeingWritten().presentListed = present.size();
    // A database without a character set keeps the bytes of the code page
    // its triggers were written in, which nothing in the catalog names:
    // read and written back without a ServerCharSet, a restored trigger's
    // text beyond ASCII comes back in UTF-8.
    const bool beyondAscii = std::any_of(present.begin(), present.end(), [](const PresentTrigger& trigger) {
        return !IsAscii(trigger.definition.source.value_or("")) ||
               !IsAscii(trigger.definition.description.value_or(""));
    });
    if (beyondAscii && platform::EqualsIgnoringCase(characterSet, "NONE") &&
        platform::TrimmedText(connection.ParamValue("ServerCharSet")).empty())
        findings.Add(Mark::Warn, "character set", std::string(CliTexts::kCheckNoCharacterSet));
    return texts;
}

// Each present trigger as a run with a backup meets it: one it cannot back
// up, or one that restore could not create again over this connection
// (several events where the server has none, too long for the client and
// the server), stops the run, and check says what lets it go ahead.
void CheckEachTrigger(Findings& findings, const std::vector<PresentTrigger>& present,
                      const ResolvedConnection& resolved)
{
    const RecreationTarget target = resolved.Target();
    for (const PresentTrigger& trigger : present) {
        const TriggerDefinition& definition = trigger.definition;
        if (const std::optional<std::string> reason = WhyNotBackedUp(definition, resolved.blobLimit)) {
            findings.Add(Mark::Fail, "trigger", FormatText(CliTexts::kCheckNotBackedUp, *reason));
            continue;
        }
        const std::optional<NotRecreatable> reason = WhyNotRecreatable(definition, target, /*splitAllowed=*/false);
        if (reason && reason->splitWouldDo)
            findings.Add(Mark::Fail, "trigger", FormatText(CliTexts::kCheckMultiEventRun, reason->text));
        else if (reason)
            findings.Add(Mark::Fail, "trigger", FormatText(CliTexts::kCheckNotRecreatableRun, reason->text));
    }
}

// The size of the backup a run would write of the present triggers: its
// header and each trigger's entry, with the description only where the
// server has COMMENT ON, or the line of one that cannot be backed up.
std::uint64_t BackupBytes(const std::vector<PresentTrigger>& present, const ResolvedConnection& resolved)
{
    std::uint64_t bytes =
        BackupHeader(BackupOrigin{resolved.database, "2000-01-01T00:00:00Z", resolved.textCharacterSet,
                                  resolved.server.databaseFile, resolved.Target().DatabaseDialect()})
            .size();
    for (const PresentTrigger& trigger : present) {
        const TriggerDefinition& definition = trigger.definition;
        if (WhyNotBackedUp(definition, resolved.blobLimit)) {
            bytes += UnrecoverableLine(trigger.number, definition.table, definition.name).size();
            continue;
        }
        bytes += BackupEntry(trigger.number, AsBackedUp(definition, resolved.server)).size();
    }
    return bytes;
}

// Whether run could write its backup in the current folder: a file can be
// made there (one is made and removed), and the file system has room for
// the whole backup. Room is counted in whole 64 KB pieces, more than any
// file system's block, so that what the file takes on the disk is not
// short of what it holds.
void CheckBackupFolder(Findings& findings, const std::optional<std::uint64_t>& backupBytes)
{
    if (const std::optional<std::string> reason = WhyNoFileCanBeWritten(".")) {
        findings.Add(Mark::Fail, "backup", FormatText(CliTexts::kCheckNoBackupHere, *reason));
        return;
    }
    const std::optional<std::uint64_t> free = platform::FreeBytes(".");
    if (backupBytes && free) {
        constexpr std::uint64_t kPiece = 64 * 1024;
        const std::uint64_t needed = (*backupBytes + kPiece - 1) / kPiece * kPiece;
        if (*free < needed) {
            findings.Add(Mark::Fail, "backup",
                         FormatText(CliTexts::kCheckNoRoom, SizeText(*backupBytes, Rounding::Up),
                                    SizeText(*free, Rounding::Down)));
            return;
        }
    }
    if (const std::optional<std::string> system = platform::ProtectedFolderAbove(platform::FullPath(".")))
        findings.Add(Mark::Warn, "backup", FormatText(CliTexts::kCheckSystemFolder, *system));
    else if (backupBytes && free)
        findings.Add(Mark::Ok, "backup",
                     FormatText(CliTexts::kCheckBackupFits, SizeText(*backupBytes, Rounding::Up),
                                SizeText(*free, Rounding::Down)));
    else
        findings.Add(Mark::Ok, "backup", "a backup can be written in the current folder");
}

// The connect, and what it shows of the libraries; false when it failed.
bool CheckConnect(Findings& findings, CommandContext& context)
{
    TSQLConnection& connection = context.Session().Connection();
    Report& report = context.report;
    // While the connect is under way, the report says why it failed if the
    // command line gives up on it (a client that does not end a connect
    // that gets no answer): that report is the one printed then.
    try {
        connection.LoadParamsIfNeeded();
    } catch (const Exception&) {
        // The connect fails the same way below, and says why.
    }
    report.findings.push_back(
        {Mark::Fail, "database", FormatText(CliTexts::kCheckConnectGivenUp, Seconds(ConnectLimitSeconds(connection)))});
    report.connectCause = ConnectCause::ServerSilent;
    std::optional<FailedConnect> failed;
    const auto started = std::chrono::steady_clock::now();
    try {
        context.Attach();
    } catch (const EDatabaseError& error) {
        failed = FailedConnect{error.Message(), ConnectCauseOf(error), std::chrono::steady_clock::now() - started};
    } catch (const Exception& error) {
        failed = FailedConnect{error.Message(), ConnectCause::None, std::chrono::steady_clock::now() - started};
    }
    report.findings.pop_back();
    report.connectCause.reset();
    if (report.database.empty())
        report.database = context.Session().Database();
    CheckLibraries(findings, connection, failed ? std::optional<std::string>(failed->text) : std::nullopt);
    if (context.Attached())
        return true;
    if (const std::optional<ClientInformation> client = connection.ClientInfo()) {
        report.connectCause = GaveUpOnASilentServer(*failed, ConnectTimeoutSeconds(connection))
                                  ? ConnectCause::ServerSilent
                                  : failed->cause;
        findings.Add(Mark::Fail, "database", ConnectFailureText(*failed, connection, *client, report.database));
    }
    return false;
}

}  // namespace

RunOutcome PerformCheck(CommandContext& context)
{
    Findings findings(context.report);
    const CommandLine& line = context.line;
    DefinitionFileRead connections;
    if (line.connectionLines) {
        connections.path = line.connectionsFile.value_or("");
        findings.Add(Mark::Ok, "connections", FormatText(CliTexts::kCheckTargetsAsRead, connections.path));
    } else {
        connections = CheckDefinitionFile(findings, "connections", line.connectionsFile, DefinitionFile::Connections);
    }
    CheckDefinitionFile(findings, "drivers", line.driversFile, DefinitionFile::Drivers);
    CheckDefinition(findings, line, connections);
    if (findings.AnyFailed() || !CheckConnect(findings, context))
        return RunOutcome::Completed;
    TSQLConnection& connection = context.Session().Connection();
    std::optional<std::uint64_t> backupBytes;
    try {
        const ResolvedConnection& resolved = context.Attach();
        const std::string characterSet = CheckDatabase(findings, connection, resolved);
        CheckAttachments(findings, connection, resolved.server);
        std::vector<PresentTrigger> present;
        const bool texts = ReadTriggers(findings, connection, resolved, characterSet, present);
        CheckRights(findings, connection, resolved.server, present);
        if (texts) {
            CheckEachTrigger(findings, present, resolved);
            backupBytes = BackupBytes(present, resolved);
        }
    } catch (const Exception& error) {
        findings.Add(Mark::Fail, "database", error.Message());
        return RunOutcome::Completed;
    }
    CheckBackupFolder(findings, backupBytes);
    return RunOutcome::Completed;
}
