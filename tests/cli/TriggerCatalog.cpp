/*
 * Reads the table triggers of a test database into a map by name and compares or trims such maps
 * against the removal list. ReadTriggerCatalog makes the snapshot. Definitions and WithoutListed
 * take one by value and return a changed copy, so a test can keep the original and hand the result
 * to CatalogDifferences. The functions that read or write through the driver share one loaded
 * driver but open a connection per call, while RecordNumberWritten uses a direct attachment under
 * the user it is given.
 */
#include "tests/cli/TriggerCatalog.h"

#include "removal/RemovalList.h"
#include "tests/driver/DriverCalls.h"
#include "tests/fixtures/FirebirdAttachment.h"

#include <sstream>
#include <vector>

namespace {

// The driver reaching the plain client, loaded once.
const TestDriver& PlainDriver()
{
    static const TestDriver driver("libfbclient.so.2");
    return driver;
}

// Keeps a null column apart from an empty one: an empty BLOB still has a length and a hash, a
// missing one reads "<null>".
std::string Text(const std::optional<std::string>& value)
{
    return value.value_or("<null>");
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const CatalogTrigger& trigger)
{
    // Prints the fingerprints in place of the source and description texts, which keeps each
    // trigger on one line.
    return out << "{" << trigger.table << " type " << trigger.type << " position " << trigger.position << " inactive "
               << trigger.inactive << " source " << trigger.sourceFingerprint << " description "
               << trigger.descriptionFingerprint << " blr " << trigger.blrFingerprint << " flags " << trigger.flags
               << "}";
}

// Returns an empty string when the catalogs are equal.
std::string CatalogDifferences(const TriggerCatalog& actual, const TriggerCatalog& expected)
{
    std::ostringstream differences;
    for (const auto& [name, trigger] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end())
            differences << name << ": missing, expected " << trigger << "\n";
        else if (!(found->second == trigger))
            differences << name << ": " << found->second << ", expected " << trigger << "\n";
    }
    // The first pass walks only the expected names, so extra triggers need this second one.
    for (const auto& [name, trigger] : actual) {
        if (!expected.contains(name))
            differences << name << ": not expected, " << trigger << "\n";
    }
    return differences.str();
}

TriggerCatalog ReadTriggerCatalog(const std::string& database)
{
    TestConnection connection(PlainDriver());
    connection.Open(database);
    // The column order must match the order of CatalogTrigger's fields, since the rows are read by
    // index. Joining with || yields null when the BLOB is null, and Text turns that into "<null>".
    const auto rows = connection.Query(
        "SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE,"
        " COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE, RDB$DESCRIPTION,"
        " OCTET_LENGTH(RDB$TRIGGER_SOURCE) || '/' || HASH(RDB$TRIGGER_SOURCE),"
        " OCTET_LENGTH(RDB$DESCRIPTION) || '/' || HASH(RDB$DESCRIPTION),"
        " OCTET_LENGTH(RDB$TRIGGER_BLR) || '/' || HASH(RDB$TRIGGER_BLR),"
        " COALESCE(RDB$FLAGS, -1) || '/' || COALESCE(RDB$VALID_BLR, -1)"
        " FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    TriggerCatalog catalog;
    for (const Row& row : rows) {
        catalog[*row[0]] = CatalogTrigger{*row[1], *row[2],      *row[3],      *row[4],      row[5],
                                          row[6],  Text(row[7]), Text(row[8]), Text(row[9]), Text(row[10])};
    }
    return catalog;
}

TriggerCatalog Definitions(TriggerCatalog catalog)
{
    // Emptied fields compare equal, so both catalogs of a comparison must pass through here.
    for (auto& [name, trigger] : catalog) {
        trigger.blrFingerprint.clear();
        trigger.flags.clear();
    }
    return catalog;
}

TriggerCatalog WithoutListed(TriggerCatalog catalog)
{
    for (const RemovalEntry& entry : kRemovalList) {
        const auto found = catalog.find(std::string(entry.trigger));
        // A trigger with a listed name on another table stays in the catalog.
        if (found != catalog.end() && found->second.table == entry.table)
            catalog.erase(found);
    }
    return catalog;
}

std::vector<std::string> DroppedListed(const TriggerCatalog& catalog)
{
    std::vector<std::string> dropped;
    for (const RemovalEntry& entry : kRemovalList) {
        const auto found = catalog.find(std::string(entry.trigger));
        // The mirror of WithoutListed's condition: a listed name now found on a different table
        // counts as dropped.
        if (found == catalog.end() || found->second.table != entry.table)
            dropped.emplace_back(entry.trigger);
    }
    return dropped;
}

std::vector<std::string> DroppedListed(const TriggerTables& triggers)
{
    std::vector<std::string> dropped;
    for (const RemovalEntry& entry : kRemovalList) {
        const auto found = triggers.find(std::string(entry.trigger));
        if (found == triggers.end() || found->second != entry.table)
            dropped.emplace_back(entry.trigger);
    }
    return dropped;
}

void ExecuteInUtf8(const std::string& database, const std::vector<std::string>& statements)
{
    TestConnection connection(PlainDriver());
    // The character set is part of the attach request, so it has to be set before Open.
    connection.SetOption(DBX_OPT_SERVER_CHARSET, 0, "UTF8");
    connection.Open(database);
    for (const std::string& statement : statements)
        connection.Prepare(statement).Execute();
}

std::optional<std::string> QueryValue(const std::string& database, const std::string& sql)
{
    TestConnection connection(PlainDriver());
    connection.Open(database);
    return connection.Scalar(sql);
}

std::string RecordNumberWritten(const std::string& database, const std::string& user, const std::string& password,
                                int id)
{
    FirebirdAttachment attachment(database, user, password);
    attachment.Execute("INSERT INTO REC_MASTER (ID) VALUES (" + std::to_string(id) + ")");
    // The row is found by ID alone, so the id should be new to REC_MASTER.
    return attachment.Value("SELECT REC_NO FROM REC_MASTER WHERE ID = " + std::to_string(id));
}
