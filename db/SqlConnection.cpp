#include "db/SqlConnection.h"

#include "db/DefinitionFiles.h"
#include "db/DriverSession.h"
#include "db/IntegerText.h"
#include "db/SqlStatement.h"
#include "platform/Exception.h"
#include "platform/FailureTexts.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

#include <algorithm>
#include <optional>

namespace {

bool IsTrueFlag(const std::string& value)
{
    return platform::EqualsIgnoringCase(platform::Trimmed(value), "TRUE");
}

interbase::Generation FromDriver(const DbxGeneration& generation)
{
    return interbase::Generation{static_cast<interbase::Generation::Family>(generation.family), generation.major,
                                 generation.minor};
}

DbxIsolation IsolationLevel(const std::string& value)
{
    if (platform::EqualsIgnoringCase(value, "repeatableread"))
        return DBX_REPEATABLE_READ;
    if (platform::EqualsIgnoringCase(value, "dirtyread"))
        return DBX_DIRTY_READ;
    return DBX_READ_COMMITTED;
}

}  // namespace

TSQLConnection::TSQLConnection(std::string name) : name_(std::move(name))
{
    Params = {
        "DriverName=Interbase",
        "Database=c:\\Tavlin\\Data\\POSDATA.GDB",
        "RoleName=RoleName",
        "User_Name=sysdba",
        "Password=",
        "ServerCharSet=",
        "SQLDialect=3",
        "BlobSize=-1",
        "CommitRetain=False",
        "WaitOnLocks=True",
        "ErrorResourceFile=",
        "LocaleCode=0000",
        "Interbase TransIsolation=ReadCommited",
        "Trim Char=False",
    };
    // The path is fixed for the program's life. A registry value of the
    // wrong type shows later, as a "not found" failure with an empty path.
    try {
        connectionDefinitionsPath_ = LocateDefinitionFile(DefinitionFile::Connections);
    } catch (const ERegistryException&) {
        connectionDefinitionsPath_.clear();
    }
}

TSQLConnection::~TSQLConnection()
{
    Close();
}

std::string TSQLConnection::ParamValue(const std::string& key) const
{
    std::string value;
    platform::FindKeyValue(Params, key, &value);
    return value;
}

void TSQLConnection::Open()
{
    if (!session_)
        Connect();
}

void TSQLConnection::LoadParamsIfNeeded()
{
    if (paramsLoaded_)
        return;
    if (LoadParamsOnConnect) {
        LoadParams();
        return;
    }
    ApplyParamOverrides();
    paramsLoaded_ = true;
}

void TSQLConnection::Close()
{
    for (SqlStatement* statement : statements_)
        statement->Discard();
    statements_.clear();
    // Taken from under a cancel that may be using it, then released outside
    // the lock: a slow disconnect must not hold up the canceller.
    std::unique_ptr<DriverSession> closing;
    {
        const std::lock_guard lock(cancelLock_);
        closing = std::move(session_);
    }
    if (closing) {
        // The detach waits on the server like any statement.
        const WatchedCall call(callWatch_, DriverCallWatch::Call::Statement);
        closing.reset();
    }
    paramsLoaded_ = false;
}

void TSQLConnection::Register(SqlStatement& statement)
{
    statements_.push_back(&statement);
}

void TSQLConnection::Unregister(SqlStatement& statement)
{
    std::erase(statements_, &statement);
}

void TSQLConnection::LoadParams()
{
    if (ConnectionName.empty())
        throw EDatabaseError(std::string(FailureTexts::kConnectionNameMissing));
    // Only a regular file counts: a folder, a device or a pipe at that path
    // is no definitions file.
    const std::optional<platform::IniFile> definitions = platform::IniFile::ReadExisting(connectionDefinitionsPath_);
    if (!definitions)
        throw EDatabaseError(FormatText(FailureTexts::kRegistryFileNotFound, connectionDefinitionsPath_));
    const platform::IniFile::Section* section = definitions->FindSection(ConnectionName);
    Params = section ? section->lines : std::vector<std::string>{};
    ApplyParamOverrides();
    paramsLoaded_ = true;
}

void TSQLConnection::ApplyParamOverrides()
{
    for (const std::string& override : ParamOverrides) {
        const std::string_view key = std::string_view(override).substr(0, override.find('='));
        // The line that FindKeyValue would find for the key.
        const auto line = std::find_if(Params.begin(), Params.end(), [&](const std::string& candidate) {
            const std::size_t equals = candidate.find('=');
            return equals != std::string::npos &&
                   platform::EqualsIgnoringCase(std::string_view(candidate).substr(0, equals), key);
        });
        if (line == Params.end())
            Params.push_back(override);
        else
            *line = override;
    }
}

void TSQLConnection::ReadDriverName()
{
    if (LoadParamsOnConnect)
        DriverName = platform::IniFile::Read(connectionDefinitionsPath_).Value(ConnectionName, "DriverName");
    if (DriverName.empty())
        throw EDatabaseError(std::string(FailureTexts::kMissingDriverName));
}

void TSQLConnection::ReadDriverDefinition()
{
    const platform::IniFile drivers = platform::IniFile::Read(
        DriverDefinitionsPath.empty() ? LocateDefinitionFile(DefinitionFile::Drivers) : DriverDefinitionsPath);
    LibraryName = drivers.Value(DriverName, "LibraryName");
    if (LibraryName.empty())
        throw EDatabaseError(ComponentText(name_, FailureTexts::kLibraryNameNotSet));
    VendorLib = platform::TrimmedText(drivers.Value(DriverName, "VendorLib"));
    if (VendorLib.empty())
        throw EDatabaseError(ComponentText(name_, FailureTexts::kLibraryNameNotSet));
    GetDriverFunc = drivers.Value(DriverName, "GetDriverFunc");
}

void TSQLConnection::Connect()
{
    // Until the driver is involved a failure leaves the connection closed
    // and keeps what has been read.
    LoadParamsIfNeeded();
    ReadDriverName();
    ReadDriverDefinition();
    if (ParamValue("Database").empty())
        throw EDatabaseError(std::string(FailureTexts::kMissingDatabase));

    // From here on the attempt owns what it obtains from the driver; a
    // failure releases it all with the session, and the connection stays
    // closed.
    auto session = std::make_unique<DriverSession>();
    StartDriver(*session);
    session->Check(session->api->createConnection(session->driver, &session->connection));

    // Login values come from the parameter set alone: no prompt, no callback.
    const std::string database = platform::TrimmedText(ParamValue("Database"));
    const std::string user = ParamValue("USER_NAME");
    const std::string password = ParamValue("PASSWORD");

    HandOverOptions(*session);
    // Unlike the options above, read-only is a promise the driver must keep:
    // its refusal ends the attempt.
    if (ReadOnly)
        session->Check(session->api->setOption(session->connection, DBX_OPT_READ_ONLY, 1, nullptr));
    {
        const WatchedCall call(callWatch_, DriverCallWatch::Call::Connect);
        session->Check(session->api->connect(session->connection, database.c_str(), user.c_str(), password.c_str()));
    }
    session->attached = true;

    const std::string blobSize = platform::TrimmedText(ParamValue("BlobSize"));
    session->Check(session->api->setBlobSize(session->connection, blobSize.empty() ? -1 : StrToInt(blobSize)));

    const std::lock_guard lock(cancelLock_);
    session_ = std::move(session);
}

void TSQLConnection::StartDriver(DriverSession& session)
{
    const std::string libraryName = platform::TrimmedText(LibraryName);
    session.library = heldLibrary_ ? std::move(heldLibrary_) : platform::SharedLibrary::Load(libraryName);
    if (!session.library)
        throw EDatabaseError(FormatText(FailureTexts::kUnableToLoad, libraryName));
    // Known from here on, also when the driver then cannot load its client.
    driverLibraryPath_ = session.library->FilePath();
    const std::string entryName = platform::TrimmedText(GetDriverFunc);
    auto entry = reinterpret_cast<DbxGetDriverFunc>(session.library->Find(entryName));
    if (!entry) {
        heldLibrary_ = std::move(session.library);
        throw EDatabaseError(FormatText(FailureTexts::kUnableToFindProcedure, entryName));
    }

    const std::string errorResourceFile = platform::TrimmedText(ParamValue("ErrorResourceFile"));
    const DbxResult initialised = entry(VendorLib.c_str(), errorResourceFile.c_str(), &session.driver, &session.api);
    if (initialised != DBX_OK || !session.driver || !session.api || session.api->version != DBX_DRIVER_API_VERSION) {
        // A driver handed back with calls of this version is released with
        // the session. Without the calls, or with calls laid out for another
        // version, there is no safe way to release it: it is left alone.
        if (!session.api || session.api->version != DBX_DRIVER_API_VERSION)
            session.driver = nullptr;
        throw EDatabaseError(FormatText(FailureTexts::kUnableToLoad, VendorLib));
    }
    DbxClientInfo client{};
    session.api->clientInfo(session.driver, &client);
    const interbase::Generation generation = FromDriver(client.generation);
    clientInformation_ =
        ClientInformation{client.path ? client.path : "", client.versionText ? client.versionText : "", generation,
                          interbase::ClientCapabilitiesOf(generation), client.canCancel != 0};
}

void TSQLConnection::HandOverOptions(DriverSession& session)
{
    // The driver's answer to each option is not looked at: an option it
    // cannot honour must not stop the connection.
    auto text = [&](DbxOption option, const std::string& key) {
        const std::string value = ParamValue(key);
        if (!value.empty())
            session.api->setOption(session.connection, option, 0, platform::TrimmedText(value).c_str());
    };
    auto flag = [&](DbxOption option, const std::string& key) {
        const std::string value = ParamValue(key);
        if (!value.empty())
            session.api->setOption(session.connection, option, IsTrueFlag(value) ? 1 : 0, nullptr);
    };
    auto integer = [&](DbxOption option, const std::string& key) {
        const std::string value = ParamValue(key);
        if (!value.empty())
            session.api->setOption(session.connection, option, StrToInt(platform::TrimmedText(value)), nullptr);
    };

    text(DBX_OPT_HOST_NAME, "HostName");
    text(DBX_OPT_ROLE_NAME, "RoleName");
    flag(DBX_OPT_WAIT_ON_LOCKS, "WaitOnLocks");
    flag(DBX_OPT_COMMIT_RETAIN, "CommitRetain");
    flag(DBX_OPT_AUTO_COMMIT, "AutoCommit");
    flag(DBX_OPT_BLOCKING_MODE, "BlockingMode");
    const std::string charSet = platform::TrimmedText(ParamValue("ServerCharSet"));
    if (!charSet.empty())
        session.api->setOption(session.connection, DBX_OPT_SERVER_CHARSET, 0, charSet.c_str());
    const std::string isolation = ParamValue(DriverName + " TransIsolation");
    if (!isolation.empty())
        session.api->setOption(session.connection, DBX_OPT_TRANS_ISOLATION, IsolationLevel(isolation), nullptr);
    integer(DBX_OPT_SQL_DIALECT, "SqlDialect");
    flag(DBX_OPT_OS_AUTHENTICATION, "OS Authentication");
    text(DBX_OPT_SERVER_PORT, "Server Port");
    flag(DBX_OPT_MULTIPLE_TRANSACTION, "Multiple Transaction");
    flag(DBX_OPT_TRIM_CHAR, "Trim Char");
    text(DBX_OPT_CUSTOM_STRING, "Custom String");
    integer(DBX_OPT_CONNECTION_TIMEOUT, "Connection Timeout");
}

void TSQLConnection::Check(DbxResult result)
{
    try {
        session_->Check(result);
    } catch (const EDatabaseError&) {
        if (result == DBX_CONNECTION_LOST)
            Close();
        throw;
    }
}

std::unique_ptr<SqlStatement> TSQLConnection::Prepare(const std::string& text)
{
    if (!session_)
        throw EDatabaseError(std::string(FailureTexts::kConnectionClosed));
    DbxStatement* handle = nullptr;
    {
        const WatchedCall call(callWatch_, DriverCallWatch::Call::Statement);
        Check(session_->api->prepare(session_->connection, text.c_str(), &handle));
    }
    std::unique_ptr<SqlStatement> statement(new SqlStatement(*this, *session_, handle));
    Register(*statement);
    return statement;
}

void TSQLConnection::StartTransaction(bool readOnly)
{
    Open();
    const WatchedCall call(callWatch_, DriverCallWatch::Call::Statement);
    Check(session_->api->beginTransaction(session_->connection, readOnly ? 1 : 0));
}

void TSQLConnection::Commit()
{
    EndTransaction(&DbxDriverApi::commit);
}

void TSQLConnection::Rollback()
{
    EndTransaction(&DbxDriverApi::rollback);
}

// A closed connection has no transaction to end: it rolled back what it had.
void TSQLConnection::EndTransaction(DbxResult (*DbxDriverApi::*end)(DbxConnection*))
{
    if (!session_)
        throw EDatabaseError(std::string(FailureTexts::kNoActiveTransaction));
    const WatchedCall call(callWatch_, DriverCallWatch::Call::Statement);
    Check((session_->api->*end)(session_->connection));
}

bool TSQLConnection::InTransaction() const
{
    if (!session_)
        return false;
    int active = 0;
    session_->api->inTransaction(session_->connection, &active);
    return active != 0;
}

DatabaseInformation TSQLConnection::DatabaseInfo()
{
    Open();
    DbxDatabaseInfo info{};
    {
        const WatchedCall call(callWatch_, DriverCallWatch::Call::Statement);
        Check(session_->api->databaseInfo(session_->connection, &info));
    }
    const interbase::Generation server = FromDriver(info.serverGeneration);
    return DatabaseInformation{info.serverVersion ? info.serverVersion : "",
                               server,
                               interbase::ServerCapabilitiesOf(server),
                               info.odsMajor,
                               info.odsMinor,
                               info.sqlDialect,
                               info.pageSize,
                               info.forcedWrites < 0 ? std::nullopt : std::optional<bool>(info.forcedWrites != 0),
                               info.databaseFile ? info.databaseFile : "",
                               info.readOnly < 0 ? std::nullopt : std::optional<bool>(info.readOnly != 0)};
}

bool TSQLConnection::CancelOperation()
{
    const std::lock_guard lock(cancelLock_);
    return session_ && session_->api->cancelOperation(session_->connection) == DBX_OK;
}
