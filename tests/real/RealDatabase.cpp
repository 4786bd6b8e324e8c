#include "tests/real/RealDatabase.h"

#include <ibase.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

#include "removal/RemovalList.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/FixtureError.h"
#include "tests/real/UnixCommand.h"

namespace {

// A name no other test, build tree or run meets: test programs of several
// trees (and Wine's process numbers are not Linux's) may share a server.
std::string UniqueName(const std::string& kind)
{
    static std::atomic<unsigned> count{0};
    static const std::uint64_t run = [] {
        std::random_device device;
        return (std::uint64_t(device()) << 32) ^ device() ^
               std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    }();
    std::ostringstream name;
    name << "et-real-" << kind << "-" << std::hex << run << "-" << std::dec << ++count << ".fdb";
    return name.str();
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

std::string StatusText(const ISC_STATUS* status)
{
    std::string text;
    std::array<char, 1024> line{};
    const ISC_STATUS* cursor = status;
    while (fb_interpret(line.data(), line.size(), &cursor) > 0)
        text += (text.empty() ? "" : "\n") + std::string(line.data());
    return text;
}

void Check(const ISC_STATUS* status, const std::string& what)
{
    if (status[0] == 1 && status[1] != 0)
        throw FixtureError(what + ": " + StatusText(status));
}

void Append(std::vector<char>& parameters, char item, const std::string& value)
{
    parameters.push_back(item);
    parameters.push_back(static_cast<char>(value.size()));
    parameters.insert(parameters.end(), value.begin(), value.end());
}

// One attachment of the test's own, read-only use: the catalog's rows.
class Attachment {
public:
    Attachment(const std::string& database, const std::string& user, const std::string& password)
    {
        std::vector<char> parameters{static_cast<char>(isc_dpb_version1)};
        Append(parameters, isc_dpb_user_name, user);
        Append(parameters, isc_dpb_password, password);
        ISC_STATUS_ARRAY status;
        isc_attach_database(status, 0, database.c_str(), &database_, static_cast<short>(parameters.size()),
                            parameters.data());
        Check(status, "attach " + database + " as " + user);
    }
    ~Attachment()
    {
        ISC_STATUS_ARRAY status;
        if (transaction_ != 0)
            isc_rollback_transaction(status, &transaction_);
        isc_detach_database(status, &database_);
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // Each row's columns as text: numbers in decimal, text without the
    // padding CHAR adds, BLOBs whole; nullopt for null.
    using Row = std::vector<std::optional<std::string>>;
    void Query(const std::string& sql, const std::function<void(const Row&)>& take)
    {
        ISC_STATUS_ARRAY status;
        isc_start_transaction(status, &transaction_, 1, &database_, 0, nullptr);
        Check(status, "start a transaction");
        isc_stmt_handle statement = 0;
        isc_dsql_allocate_statement(status, &database_, &statement);
        Check(status, "allocate a statement");
        std::vector<char> area(XSQLDA_LENGTH(1));
        auto* row = reinterpret_cast<XSQLDA*>(area.data());
        row->version = SQLDA_VERSION1;
        row->sqln = 1;
        isc_dsql_prepare(status, &transaction_, &statement, 0, sql.c_str(), 3, row);
        Check(status, sql);
        if (row->sqld > row->sqln) {
            const short columns = row->sqld;
            area.assign(XSQLDA_LENGTH(columns), 0);
            row = reinterpret_cast<XSQLDA*>(area.data());
            row->version = SQLDA_VERSION1;
            row->sqln = columns;
            isc_dsql_describe(status, &statement, 1, row);
            Check(status, sql);
        }
        std::vector<std::vector<char>> buffers(static_cast<std::size_t>(row->sqld));
        std::vector<short> nulls(static_cast<std::size_t>(row->sqld));
        for (short i = 0; i < row->sqld; ++i) {
            XSQLVAR& column = row->sqlvar[i];
            buffers[i].assign(static_cast<std::size_t>(column.sqllen) + sizeof(short), 0);
            column.sqldata = buffers[i].data();
            column.sqlind = &nulls[i];
        }
        isc_dsql_execute(status, &transaction_, &statement, 3, nullptr);
        Check(status, sql);
        while (isc_dsql_fetch(status, &statement, 3, row) == 0) {
            Row values;
            for (short i = 0; i < row->sqld; ++i)
                values.push_back(nulls[i] < 0 ? std::nullopt : std::optional<std::string>(Text(row->sqlvar[i])));
            take(values);
        }
        Check(status, sql);
        isc_dsql_free_statement(status, &statement, DSQL_drop);
        isc_commit_transaction(status, &transaction_);
        Check(status, "commit");
    }

private:
    std::string Text(const XSQLVAR& column)
    {
        const char* data = column.sqldata;
        switch (column.sqltype & ~1) {
        case SQL_TEXT: {
            std::string text(data, static_cast<std::size_t>(column.sqllen));
            return text.substr(0, text.find_last_not_of(' ') + 1);
        }
        case SQL_VARYING: {
            short length = 0;
            std::copy_n(data, sizeof length, reinterpret_cast<char*>(&length));
            return std::string(data + sizeof length, static_cast<std::size_t>(length));
        }
        case SQL_SHORT: {
            short value = 0;
            std::copy_n(data, sizeof value, reinterpret_cast<char*>(&value));
            return std::to_string(value);
        }
        case SQL_LONG: {
            ISC_LONG value = 0;
            std::copy_n(data, sizeof value, reinterpret_cast<char*>(&value));
            return std::to_string(value);
        }
        case SQL_INT64: {
            ISC_INT64 value = 0;
            std::copy_n(data, sizeof value, reinterpret_cast<char*>(&value));
            return std::to_string(value);
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::copy_n(data, sizeof id, reinterpret_cast<char*>(&id));
            return Blob(id);
        }
        default:
            throw FixtureError("a column of type " + std::to_string(column.sqltype) + " in the catalog query");
        }
    }

    std::string Blob(ISC_QUAD id)
    {
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        isc_open_blob2(status, &database_, &transaction_, &blob, &id, 0, nullptr);
        Check(status, "open a BLOB");
        std::string bytes;
        std::array<char, 8192> segment{};
        for (;;) {
            unsigned short length = 0;
            const ISC_STATUS result = isc_get_segment(status, &blob, &length, segment.size(), segment.data());
            if (result != 0 && result != isc_segment)
                break;
            bytes.append(segment.data(), length);
        }
        const bool ended = status[1] == isc_segstr_eof;
        if (!ended)
            Check(status, "read a BLOB");
        isc_close_blob(status, &blob);
        return bytes;
    }

    isc_db_handle database_ = 0;
    isc_tr_handle transaction_ = 0;
};

std::string Shown(const std::optional<std::string>& text)
{
    return text ? std::to_string(text->size()) + " bytes" : std::string("null");
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const RealTrigger& trigger)
{
    return out << "{" << trigger.table << " type " << trigger.type << " position " << trigger.position << " inactive "
               << trigger.inactive << " source " << Shown(trigger.source) << " description "
               << Shown(trigger.description) << "}";
}

std::string Differences(const RealCatalog& actual, const RealCatalog& expected)
{
    std::vector<std::string> lines;
    for (const auto& [name, trigger] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end())
            lines.push_back(name + ": missing");
        else if (!(found->second == trigger)) {
            std::ostringstream line;
            line << name << ": " << found->second << ", expected " << trigger;
            lines.push_back(line.str());
        }
    }
    for (const auto& [name, trigger] : actual) {
        if (!expected.contains(name))
            lines.push_back(name + ": not expected");
    }
    // A run that did nothing leaves a hundred lines that say the same.
    constexpr std::size_t kShown = 5;
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < kShown; ++i)
        text += lines[i] + "\n";
    if (lines.size() > kShown)
        text += "... " + std::to_string(lines.size()) + " triggers differ\n";
    return text;
}

RealCatalog WithoutListed(RealCatalog catalog)
{
    for (const RemovalEntry& entry : kRemovalList) {
        const auto found = catalog.find(std::string(entry.trigger));
        if (found != catalog.end() && found->second.table == entry.table)
            catalog.erase(found);
    }
    return catalog;
}

RealDatabase::RealDatabase(const RealServer& server, const std::filesystem::path& scratch)
    : server_(server), scratch_(scratch), path_(server.folder + "/" + UniqueName(server.name))
{
    WriteFile(scratch_ / "create.sql", "SET SQL DIALECT 3;\nCREATE DATABASE " + Quoted(DatabaseString()) + " USER " +
                                           Quoted(server_.user) + " PASSWORD " + Quoted(server_.password) +
                                           " PAGE_SIZE 4096 DEFAULT CHARACTER SET NONE;\n");
    Isql(UnixPathOf(scratch_ / "create.sql"), false);
    try {
        Isql(POS_SCHEMA_PATH, true);
    } catch (const FixtureError&) {
        Drop();
        throw;
    }
}

RealDatabase::~RealDatabase()
{
    Drop();
}

void RealDatabase::Drop() const
{
    try {
        WriteFile(scratch_ / "drop.sql", "DROP DATABASE;\n");
        Isql(UnixPathOf(scratch_ / "drop.sql"), true);
    } catch (const FixtureError&) {
        // A database left behind in the server's folder harms no later run:
        // every name is new.
    }
}

std::string RealDatabase::Isql(const std::string& input, bool attach) const
{
    const std::string isql = server_.isql.empty() ? std::string(ISQL_PATH) : server_.isql;
    const std::string output = UnixPathOf(scratch_ / "isql.out");
    // The login goes through isql's environment, not its command line. A
    // FIREBIRD of the caller's would make one release's isql read another's
    // configuration.
    std::string command = "env -u FIREBIRD -u FIREBIRD_LOCK -u FIREBIRD_TMP ISC_USER=" + ShellQuoted(server_.user) +
                          " ISC_PASSWORD=" + ShellQuoted(server_.password) + " " + ShellQuoted(isql) + " -q -b";
    if (attach)
        command += " " + ShellQuoted(DatabaseString());
    command += " -i " + ShellQuoted(input) + " >" + ShellQuoted(output) + " 2>&1 </dev/null";
    const int status = RunUnixCommand(command);
    const std::string said = ReadText(scratch_ / "isql.out");
    if (status != 0)
        throw FixtureError(isql + " -i " + input + " on " + DatabaseString() + " ended with " + std::to_string(status) +
                           ":\n" + said);
    return said;
}

RealCatalog RealDatabase::Catalog() const
{
    Attachment attachment(DatabaseString(), server_.user, server_.password);
    RealCatalog catalog;
    attachment.Query("SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE,"
                     " RDB$TRIGGER_INACTIVE, RDB$TRIGGER_SOURCE, RDB$DESCRIPTION FROM RDB$TRIGGERS"
                     " WHERE RDB$RELATION_NAME IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
                     [&](const Attachment::Row& row) {
                         auto text = [&](std::size_t i) { return row[i].value_or("<null>"); };
                         catalog[text(0)] = RealTrigger{text(1), text(2), text(3), text(4), row[5], row[6]};
                     });
    return catalog;
}

std::string MissingDatabasePath(const RealServer& server)
{
    return server.folder + "/" + UniqueName("missing");
}
