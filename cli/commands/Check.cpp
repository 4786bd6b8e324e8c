// check: why a run will or will not work on this machine, for a technician.
// It reports, in order, the definition files and why they are the ones
// used, the connection definition (never its password), the driver and the
// client library with their full paths, the client's processor and
// generation, the database (server, on-disk structure, dialect, character
// set, page size, forced writes), the other attachments where the server
// tells, how many listed triggers are present, and whether a backup could be
// written here. It changes nothing: every statement runs read-only.
//
// A run can go ahead when no finding fails; the first failing finding says
// why not, in a technician's words.
#include "cli/CliTexts.h"
#include "cli/CommandContext.h"
#include "cli/PresentTriggers.h"
#include "cli/WritableFolder.h"
#include "cli/commands/Commands.h"
#include "db/DefinitionFiles.h"
#include "db/IntegerText.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "platform/Exception.h"
#include "platform/FailureTexts.h"
#include "platform/FullPath.h"
#include "platform/IniFile.h"
#include "platform/LibraryFile.h"
#include "platform/ProtectedFolder.h"
#include "platform/Text.h"
#include "removal/RemovalList.h"
#include "removal/RemovalSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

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

private:
    Report& report_;
};

bool Contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

bool IsAscii(const std::string& text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// A definition file: where it is and why that one.
void CheckDefinitionFile(Findings& findings, const char* item, const std::optional<std::string>& given,
                         DefinitionFile file, std::string& path)
{
    std::string why;
    if (given) {
        path = *given;
        why = "named on the command line";
    } else {
        try {
            const DefinitionFileLocation location = LocateDefinitionFileAndSource(file);
            path = location.path;
            why = location.registered
                      ? std::string("named by the registry value '") +
                            (file == DefinitionFile::Connections ? kConnectionRegistryValue : kDriverRegistryValue) +
                            "'"
                      : "beside the program, since the registry names none";
        } catch (const Exception& failure) {
            findings.Add(Mark::Fail, item, failure.Message());
            return;
        }
    }
    bool exists = false;
    try {
        exists = platform::IniFile::ReadExisting(path).has_value();
    } catch (const Exception& failure) {
        findings.Add(Mark::Fail, item, failure.Message());
        return;
    }
    if (exists)
        findings.Add(Mark::Ok, item, path + " (" + why + ")");
    else
        findings.Add(Mark::Fail, item, FormatText(CliTexts::kCheckFileNotFound, path, why));
}

// The connection definition as the connect procedure will load it, with
// the password only said to be there or not.
void CheckDefinition(Findings& findings, const CommandLine& line, const std::string& connectionsPath)
{
    const std::string name = line.connectionName.value_or("Tavlin");
    std::optional<platform::IniFile> file;
    try {
        file = platform::IniFile::ReadExisting(connectionsPath);
    } catch (const Exception&) {
    }
    const platform::IniFile::Section* section = file ? file->FindSection(name) : nullptr;
    if (!section) {
        findings.Add(Mark::Fail, "definition", FormatText(CliTexts::kCheckNoSection, name, connectionsPath));
        return;
    }
    auto value = [&](const char* key) {
        std::string text;
        platform::FindKeyValue(section->lines, key, &text);
        return platform::TrimmedText(text);
    };
    const std::string database = line.database.value_or(value("Database"));
    std::string password = "none";
    for (const std::string& variable : line.passwordVariables) {
        const char* set = std::getenv(variable.c_str());
        if (set && *set) {
            password = "from " + variable;
            break;
        }
    }
    if (password == "none" && !value("Password").empty())
        password = "in the definition";
    findings.Add(database.empty() ? Mark::Fail : Mark::Ok, "definition",
                 "[" + name + "] Database=" + database + ", User_Name=" + value("User_Name") + ", password " +
                     password + ", SQLDialect=" + value("SQLDialect") + ", ServerCharSet=" + value("ServerCharSet"));
}

// A failed connect in a technician's words, with the database's own text.
std::string ConnectFailure(const std::string& text, const TSQLConnection& connection, const std::string& database,
                           const std::string& password)
{
    const std::string timeout = platform::TrimmedText(connection.ParamValue("Connection Timeout"));
    if (Contains(text, "Your user name and password are not defined")) {
        const std::optional<ClientInformation> client = connection.ClientInfo();
        if (!IsAscii(password) && client && !client->can.utf8Texts)
            return FormatText(CliTexts::kCheckClientTooOldForPassword, client->generation.Name(), text);
        return FormatText(CliTexts::kCheckWrongPassword, text);
    }
    if (Contains(text, "Connection refused"))
        return FormatText(CliTexts::kCheckNothingListens, database, text);
    if (Contains(text, "Unable to complete network request") || Contains(text, "connection rejected") ||
        Contains(text, "Timeout") || Contains(text, "timed out"))
        return FormatText(
            CliTexts::kCheckServerSilent,
            platform::Counted(static_cast<std::size_t>(timeout.empty() ? 30 : StrToInt(timeout)), "second"), text);
    if (Contains(text, "I/O error") || Contains(text, "No such file") || Contains(text, "cannot find"))
        return FormatText(CliTexts::kCheckDatabaseNotFound, database, text);
    return text;
}

// The driver and the client library, as far as the connect attempt got.
void CheckLibraries(Findings& findings, const TSQLConnection& connection, const std::optional<std::string>& failure)
{
    const std::string& driver = connection.DriverLibraryPath();
    if (driver.empty()) {
        findings.Add(Mark::Fail, "driver",
                     failure.value_or(FormatText(FailureTexts::kUnableToLoad, connection.LibraryName)));
        return;
    }
    findings.Add(Mark::Ok, "driver", driver);
    const std::optional<ClientInformation> client = connection.ClientInfo();
    if (!client) {
        const std::string& vendorLib = connection.VendorLib;
        if (const std::optional<std::string> other = platform::OtherProcessorLibraryText(vendorLib))
            findings.Add(Mark::Fail, "client", *other);
        else if (platform::FindLibraryFile(vendorLib).empty())
            findings.Add(Mark::Fail, "client", FormatText(CliTexts::kCheckClientNotFound, vendorLib));
        else
            findings.Add(Mark::Fail, "client", failure.value_or(FormatText(FailureTexts::kUnableToLoad, vendorLib)));
        return;
    }
    std::string text = client->path.empty() ? connection.VendorLib : client->path;
    if (!client->path.empty())
        text += " (" + std::string(platform::ProcessorName(platform::FileProcessor(client->path))) + ")";
    text += ", " + client->generation.Name();
    if (!client->versionText.empty())
        text += " (" + client->versionText + ")";
    findings.Add(Mark::Ok, "client", text);
}

std::optional<std::string> OneValue(TSQLConnection& connection, const std::string& query)
{
    const std::unique_ptr<SqlStatement> statement = connection.Prepare(query);
    statement->Execute();
    if (!statement->Fetch() || statement->IsNull(0))
        return std::nullopt;
    return platform::TrimmedText(statement->Text(0));
}

// The database's own facts; returns its character set.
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
    const bool dialectsDiffer = info.sqlDialect != 0 && info.sqlDialect != resolved.dialect;
    findings.Add(dialectsDiffer ? Mark::Warn : Mark::Ok, "database", text);
    return characterSet;
}

// How many listed triggers are present. A database without a character set
// keeps the bytes of the code page its triggers were written in, which
// nothing in the catalog names: read and written back without a
// ServerCharSet, a restored trigger's text beyond ASCII comes back in UTF-8.
void CheckTriggers(Findings& findings, TSQLConnection& connection, const DatabaseInformation& info,
                   const std::string& characterSet)
{
    const std::vector<PresentTrigger> present = ReadPresentTriggers(connection, info);
    findings.Add(Mark::Ok, "triggers",
                 std::to_string(present.size()) + " of the " + std::to_string(kRemovalList.size()) +
                     " listed triggers are present");
    const bool beyondAscii = std::any_of(present.begin(), present.end(), [](const PresentTrigger& trigger) {
        return !IsAscii(trigger.definition.source.value_or("")) ||
               !IsAscii(trigger.definition.description.value_or(""));
    });
    if (beyondAscii && platform::EqualsIgnoringCase(characterSet, "NONE") &&
        platform::TrimmedText(connection.ParamValue("ServerCharSet")).empty())
        findings.Add(Mark::Warn, "character set", std::string(CliTexts::kCheckNoCharacterSet));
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

void CheckBackupFolder(Findings& findings)
{
    if (const std::optional<std::string> reason = WhyNoFileCanBeWritten("."))
        findings.Add(Mark::Fail, "backup", FormatText(CliTexts::kCheckNoBackupHere, *reason));
    else if (const std::optional<std::string> system = platform::ProtectedFolderAbove(platform::FullPath(".")))
        findings.Add(Mark::Warn, "backup", FormatText(CliTexts::kCheckSystemFolder, *system));
    else
        findings.Add(Mark::Ok, "backup", "a backup can be written in the current folder");
}

// The connect, and what it shows of the libraries; false when it failed.
bool CheckConnect(Findings& findings, CommandContext& context)
{
    TSQLConnection& connection = context.Session().Connection();
    std::optional<std::string> failure;
    try {
        context.Attach();
    } catch (const Exception& error) {
        failure = error.Message();
    }
    if (context.report.database.empty())
        context.report.database = context.Session().Database();
    CheckLibraries(findings, connection, failure);
    if (context.Attached())
        return true;
    if (connection.ClientInfo())
        findings.Add(Mark::Fail, "database",
                     ConnectFailure(failure.value_or(""), connection, context.report.database,
                                    connection.ParamValue("PASSWORD")));
    return false;
}

}  // namespace

RunOutcome PerformCheck(CommandContext& context)
{
    Findings findings(context.report);
    const CommandLine& line = context.line;
    std::string connectionsPath;
    std::string driversPath;
    CheckDefinitionFile(findings, "connections", line.connectionsFile, DefinitionFile::Connections, connectionsPath);
    CheckDefinitionFile(findings, "drivers", line.driversFile, DefinitionFile::Drivers, driversPath);
    CheckDefinition(findings, line, connectionsPath);
    if (findings.AnyFailed() || !CheckConnect(findings, context))
        return RunOutcome::Completed;
    TSQLConnection& connection = context.Session().Connection();
    try {
        const ResolvedConnection& resolved = context.Attach();
        const std::string characterSet = CheckDatabase(findings, connection, resolved);
        CheckAttachments(findings, connection, resolved.server);
        CheckTriggers(findings, connection, resolved.server, characterSet);
    } catch (const Exception& error) {
        findings.Add(Mark::Fail, "database", error.Message());
        return RunOutcome::Completed;
    }
    CheckBackupFolder(findings);
    return RunOutcome::Completed;
}
