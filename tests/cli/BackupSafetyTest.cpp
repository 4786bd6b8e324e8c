// The backup as the real emptytrigger-cli writes and reads it, against real
// embedded databases: it is where the run says it is before every drop,
// it appears only whole, and restore refuses a file that was changed after
// it was written rather than bring back a part of it.
#include "cli/CliErrors.h"
#include "cli/backup/BackupFile.h"
#include "cli/backup/BackupReader.h"
#include "cli/backup/ListedEntries.h"
#include "removal/RemovalList.h"
#include "tests/cli/CliShop.h"
#include "tests/cli/TriggerCatalog.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/NonRegularFiles.h"
#include "tests/fixtures/ScopedTmpfs.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

using json = nlohmann::json;

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The listed triggers that are gone from their tables, in list order.
std::vector<std::string> GoneFrom(const TestDatabase& database)
{
    return DroppedListed(ReadTriggerCatalog(database.Path()));
}

std::vector<std::string> ListedUpTo(std::size_t count)
{
    std::vector<std::string> triggers;
    for (std::size_t i = 0; i < count; ++i)
        triggers.emplace_back(kRemovalList[i].trigger);
    return triggers;
}

std::vector<std::string> TriggersOf(const Backup& backup)
{
    std::vector<std::string> triggers;
    for (const BackupItem& item : backup.items)
        triggers.push_back(item.trigger);
    return triggers;
}

// The report's entries with each result, as "<result>: <count>".
std::map<std::string, std::size_t> ResultCounts(const json& report)
{
    std::map<std::string, std::size_t> counts;
    for (const json& entry : report.at("entries"))
        ++counts[entry.at("result").get<std::string>()];
    return counts;
}

// The backup taken away between two entries of a run, by something the
// run does not see: the recording client runs `command` in the run's
// folder just before the run probes the entry after `kDropsBefore` drops.
// What the backup held is kept in kept.sql first, so that the test can
// show where the dropped triggers' entries are.
struct Removal {
    std::string name;
    std::string backup;  // the --backup argument
    std::string command;
    bool ownFileSystem = false;  // the backup's folder is a tmpfs the test mounts
    bool pathStillNamesAFile = false;
};

void PrintTo(const Removal& removal, std::ostream* out)
{
    *out << removal.name;
}

// A demo shop whose backup folder is there (its own file system where the
// case asks for one).
class CliBackupRemovedTest : public ::testing::TestWithParam<Removal> {
protected:
    void SetUp() override
    {
        const std::filesystem::path folder = (shop.Folder() / removal.backup).parent_path();
        if (removal.ownFileSystem) {
            fileSystem.emplace(folder, "16m");
            if (!fileSystem->Failure().empty())
                GTEST_SKIP() << "this machine does not let the test mount a tmpfs: " << fileSystem->Failure();
        } else {
            std::filesystem::create_directories(folder);
        }
    }

    const Removal& removal = GetParam();
    TestDatabase database;
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop{database.Path()};
    std::optional<ScopedTmpfs> fileSystem;
};

constexpr std::size_t kDropsBefore = 40;

TEST_P(CliBackupRemovedTest, TheRunStopsBeforeItsNextDropWithExitCode1)
{
    // The probe of entry k + 1 is the (2k + 1)-th statement prepared.
    const std::string action = "isc_dsql_prepare:" + std::to_string(2 * kDropsBefore + 1) + ":" + removal.command;

    const CliResult run = shop.Run({"run", "--backup", removal.backup, "--json"}, {{"EMPTYTRIGGER_ACTION", action}});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "The backup file '" + removal.backup +
                           "' is no longer there: it, or its folder, was removed, moved, replaced or unmounted while "
                           "the run went on. Nothing more was dropped; the entries of the triggers dropped so far went "
                           "with that file\n");
    const json report = ParsedReport(run);
    EXPECT_EQ(ResultCounts(report),
              (std::map<std::string, std::size_t>{
                  {"dropped", kDropsBefore}, {"failed", 1}, {"not attempted", 107 - kDropsBefore}}));
    EXPECT_EQ(GoneFrom(database), ListedUpTo(kDropsBefore));
    EXPECT_EQ(std::filesystem::exists(shop.Folder() / removal.backup), removal.pathStillNamesAFile);

    // Every dropped trigger has its entry in a file that is still there.
    const Backup kept = ReadBackup((shop.Folder() / "kept.sql").string());
    const std::vector<std::string> triggers = TriggersOf(kept);
    ASSERT_GE(triggers.size(), kDropsBefore);
    EXPECT_EQ(triggers, ListedUpTo(triggers.size()));
    const CliResult restore = shop.Run({"restore", "kept.sql"});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
}

// The same for run --atomic, whose drops all go in one transaction after the
// whole backup is written: a backup taken away while the drops are under
// way (before the block is sent, the check before the commit finds it gone)
// rolls every drop back.
TEST_P(CliBackupRemovedTest, TheAtomicRunRollsEveryDropBack)
{
    // The read of the present triggers is the first statement executed, the
    // block of drops the second.
    const CliResult run = shop.Run({"run", "--atomic", "--backup", removal.backup, "--json"},
                                   {{"EMPTYTRIGGER_ACTION", "isc_dsql_execute:2:" + removal.command}});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "The run failed before its commit, so the whole run was rolled back: no trigger was dropped\n"
                       "The backup file '" +
                           removal.backup +
                           "' is no longer there: it, or its folder, was removed, moved, replaced or unmounted after "
                           "it was written\n");
    EXPECT_EQ(ResultCounts(ParsedReport(run)), (std::map<std::string, std::size_t>{{"rolled back", 108}}));
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
}

INSTANTIATE_TEST_SUITE_P(Removals, CliBackupRemovedTest,
                         ::testing::Values(Removal{"FolderRemoved", "out/b.sql", "cp out/b.sql kept.sql && rm -rf out"},
                                           Removal{"FileRemoved", "b.sql", "cp b.sql kept.sql && rm b.sql"},
                                           // The file is still linked, under another name: only
                                           // its path leads elsewhere.
                                           Removal{"FileMovedAndAnotherPutInItsPlace", "b.sql",
                                                   "mv b.sql kept.sql && : > b.sql", false, true},
                                           Removal{"FileSystemUnmountedLazily", "mnt/b.sql",
                                                   "cp mnt/b.sql kept.sql && umount -l mnt", true}),
                         [](const auto& info) { return info.param.name; });

// A real run's backup cut where a crash can cut it, and changed where a
// disk or a hand can change it: around the header and the first entries,
// in the middle and at the end (every byte of the file would take minutes).
// A cut reads as the entries wholly before it; a change is damage.
TEST(CliBackupFileTest, ARealBackupCutReadsAsTheEntriesBeforeTheCutAndChangedIsDamage)
{
    TestDatabase database;
    CliShop shop(database.Path());
    ASSERT_EQ(shop.Run({"run", "--backup", "real.sql"}).exitCode, 0);
    const std::string text = FileText(shop.Folder() / "real.sql");
    // Where each entry starts (no source of the demo shop holds a marker).
    std::vector<std::size_t> starts;
    for (std::size_t at = text.find("\n-- emptytrigger: begin "); at != std::string::npos;
         at = text.find("\n-- emptytrigger: begin ", at + 1))
        starts.push_back(at + 1);
    ASSERT_EQ(starts.size(), 108u);
    starts.push_back(text.size());

    for (const auto& [from, to] : {std::pair{std::size_t{0}, starts[3]}, std::pair{starts[52], starts[55]},
                                   std::pair{starts[105], text.size()}}) {
        for (std::size_t cut = from; cut < to; ++cut) {
            const Backup backup = ParseBackup(std::string_view(text).substr(0, cut), "real.sql");
            const auto after = std::upper_bound(starts.begin(), starts.end(), cut);
            const std::size_t whole =
                after == starts.begin() ? 0 : static_cast<std::size_t>(after - starts.begin()) - 1;
            ASSERT_EQ(backup.items.size(), whole) << "cut at " << cut;
            EXPECT_EQ(backup.incompleteEntryIgnored, cut > starts[0] && cut != starts[whole]) << "cut at " << cut;
        }
    }
    for (std::size_t at = starts[53]; at < starts[55]; ++at) {
        std::string changed = text;
        changed[at] = static_cast<char>(changed[at] ^ 0x01);
        EXPECT_THROW(ParseBackup(changed, "real.sql"), EDamagedBackup) << "byte " << at;
    }
}

// The program as a technician runs it, bounded: a read that waits for ever
// (on a pipe, say) fails the test instead of hanging it.
CliResult RunBounded(const CliShop& shop, const std::vector<std::string>& arguments)
{
    auto program = shop.Start(arguments);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (program->Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (program->Running()) {
        ADD_FAILURE() << "the program still ran after 120 seconds";
        program->Kill();
    }
    return program->Wait();
}

// A backup as `change` leaves the one a whole run wrote (good.sql), given
// as the argument to restore.
struct BackupChange {
    std::string name;
    std::function<std::string(const std::filesystem::path& folder, const std::string& good)> change;
    int exitCode;
    // "%s" stands for the argument, "%l" for the line on which the file
    // holds `lineOf`.
    std::string text;
    std::string lineOf = {};
};

void PrintTo(const BackupChange& change, std::ostream* out)
{
    *out << change.name;
}

std::string Substituted(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::size_t LineOf(const std::string& text, const std::string& what)
{
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + text.find(what), '\n'));
}

// The backup's begin line of entry `number` with its length changed by one.
std::string LengthChanged(std::string text, std::size_t number)
{
    const std::size_t begin = text.find("-- emptytrigger: begin " + std::to_string(number) + " ");
    const std::size_t lineEnd = text.find('\n', begin);
    const std::size_t lengthAt = text.rfind(' ', lineEnd) + 1;
    return text.replace(lengthAt, lineEnd - lengthAt,
                        std::to_string(std::stoul(text.substr(lengthAt, lineEnd - lengthAt)) + 1));
}

// The checksum of entry `number`'s end line with its first digit changed.
std::string ChecksumChanged(std::string text, std::size_t number)
{
    const std::size_t at = text.find("-- emptytrigger: end " + std::to_string(number) + " ");
    char& digit = text[text.find(' ', at + 21) + 1];
    digit = digit == '0' ? '1' : '0';
    return text;
}

class CliBackupChangeTest : public ::testing::TestWithParam<BackupChange> {};

TEST_P(CliBackupChangeTest, RestoreReadsItOrChangesNothing)
{
    const BackupChange& change = GetParam();
    TestDatabase database;
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());
    ASSERT_EQ(shop.Run({"run", "--backup", "good.sql"}).exitCode, 0);
    const std::string argument = change.change(shop.Folder(), FileText(shop.Folder() / "good.sql"));

    const CliResult restore = RunBounded(shop, {"restore", argument});

    EXPECT_EQ(restore.exitCode, change.exitCode);
    std::string text = Substituted(change.text, "%s", argument);
    if (!change.lineOf.empty())
        text = Substituted(text, "%l", std::to_string(LineOf(FileText(shop.Folder() / argument), change.lineOf)));
    EXPECT_EQ(restore.err, text.empty() ? "" : text + "\n");
    if (change.exitCode == 0) {
        EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
    } else {
        EXPECT_TRUE(shop.Records().empty());
        EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CliBackupChangeTest,
    ::testing::Values(
        BackupChange{"CharacterSetInLowerCase",
                     [](const auto& folder, const std::string& good) {
                         return WriteFile(folder, "lower.sql",
                                          Substituted(good, "character set UTF8", "character set utf8"));
                     },
                     0, ""},
        BackupChange{"LineEndsConvertedToCrLf",
                     [](const auto& folder, const std::string& good) {
                         return WriteFile(folder, "crlf.sql", Substituted(good, "\n", "\r\n"));
                     },
                     0, ""},
        BackupChange{"MiddleLengthChanged",
                     [](const auto& folder, const std::string& good) {
                         return WriteFile(folder, "length.sql", LengthChanged(good, 54));
                     },
                     1,
                     "Entry 54 of the backup file '%s' is damaged at line %l (its length does not match). Nothing was "
                     "restored.",
                     "-- emptytrigger: begin 54 "},
        BackupChange{"MiddleChecksumChanged",
                     [](const auto& folder, const std::string& good) {
                         return WriteFile(folder, "checksum.sql", ChecksumChanged(good, 54));
                     },
                     1,
                     "Entry 54 of the backup file '%s' is damaged at line %l (its checksum does not match). Nothing "
                     "was restored.",
                     "-- emptytrigger: begin 54 "},
        BackupChange{"LastChecksumChanged",
                     [](const auto& folder, const std::string& good) {
                         return WriteFile(folder, "last.sql", ChecksumChanged(good, 108));
                     },
                     1,
                     "Entry 108 of the backup file '%s' is damaged at line %l (its checksum does not match). Nothing "
                     "was restored.",
                     "-- emptytrigger: begin 108 "},
        BackupChange{"GarbageAfterTheHeader",
                     [](const auto& folder, const std::string& good) {
                         return WriteFile(folder, "garbage.sql",
                                          Substituted(good, "SET AUTODDL OFF;\n", "SET AUTODDL OFF;\ngarbage\n"));
                     },
                     1,
                     "The backup file '%s' holds no readable entry after its header: line 14 is damaged (the line "
                     "is neither an entry nor a blank line). Nothing was restored."},
        BackupChange{"Fifo", [](const auto& folder, const std::string&) { return MakeFifo(folder, "pipe.sql"); }, 1,
                     "Cannot read the backup file '%s': it is not a regular file"},
        BackupChange{"LinkToDevZero",
                     [](const auto& folder, const std::string&) {
                         std::filesystem::create_symlink("/dev/zero", folder / "zero.sql");
                         return std::string("zero.sql");
                     },
                     1, "Cannot read the backup file '%s': it is not a regular file"},
        BackupChange{"LargerThan256MiB",
                     [](const auto& folder, const std::string&) {
                         return MakeSparseFile(folder, "huge.sql", 256u * 1024 * 1024 + 1);
                     },
                     1, "Cannot read the backup file '%s': it is larger than 256 MiB, more than any backup holds"}),
    [](const auto& info) { return info.param.name; });

// An entry that a run of this tool never writes, framed as one: restore
// must not create what the tool never removed. Enabled once restore refuses
// such entries (RefuseUnlistedEntries, exit code 3).
TEST(CliUnlistedEntryTest, RestoreRefusesWhatTheToolNeverRemovesWithExitCode3)
{
    TriggerDefinition unlisted;
    unlisted.table = "PRODUCT";
    unlisted.name = "PRODUCT_AUDIT";
    unlisted.type = 1;
    unlisted.source = "AS BEGIN END";
    TriggerDefinition elsewhere = unlisted;
    elsewhere.table = "CUSTOMER";
    elsewhere.name = "PRODUCTTRIGGER5";
    for (const auto& [definition, number] : {std::pair{unlisted, 109}, std::pair{elsewhere, 109}}) {
        TestDatabase database;
        CliShop shop(database.Path());
        ASSERT_EQ(shop.Run({"run", "--backup", "good.sql"}).exitCode, 0);
        WriteFile(shop.Folder(), "added.sql",
                  FileText(shop.Folder() / "good.sql") + BackupEntry(static_cast<std::size_t>(number), definition));

        const CliResult restore = shop.Run({"restore", "added.sql"});

        EXPECT_EQ(restore.exitCode, 3);
        EXPECT_EQ(restore.err, "Entry 109 of the backup file 'added.sql' is trigger " + definition.name + " on table " +
                                   definition.table +
                                   ", which this tool never removes. Nothing was restored; run again with "
                                   "--allow-unlisted to restore it all the same.\n");
        EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
    }
}

// Shop A's backup does not go into shop B's database unless the technician
// says so; a backup written before its header named the database goes
// anywhere, as it always did.
TEST(CliOtherDatabaseTest, RestoreRefusesAnotherShopsBackupUnlessAllowed)
{
    TestDatabase shopA;
    CliShop a(shopA.Path());
    ASSERT_EQ(a.Run({"run", "--backup", "a.sql"}).exitCode, 0);
    const std::string backup = (a.Folder() / "a.sql").string();
    TestDatabase shopB;
    shopB.Execute("DROP TRIGGER REC_MASTERTRIGGER2");
    CliShop b(shopB.Path());

    const CliResult refused = b.Run({"restore", backup, "--json"});

    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_EQ(refused.err, "The backup file '" + backup + "' was taken from the database " + shopA.Path() +
                               ", and this is " + shopB.Path() +
                               ". Nothing was restored; restore it into its own database, or run again with "
                               "--allow-other-database to restore it into this one all the same.\n");
    EXPECT_EQ(GoneFrom(shopB), std::vector<std::string>{"REC_MASTERTRIGGER2"});
    EXPECT_EQ(ParsedReport(refused).at("totals").value("restored", 0), 0);

    const CliResult allowed = b.Run({"restore", "--allow-other-database", backup});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
    EXPECT_EQ(GoneFrom(shopB), std::vector<std::string>{});

    // Its own database takes it, named as the server names it: through
    // another spelling of the same path.
    const std::filesystem::path own = std::filesystem::path(shopA.Path());
    const std::string roundabout = (own.parent_path() / "." / own.filename()).string();
    CliShop again(roundabout);
    EXPECT_EQ(again.Run({"restore", backup}).exitCode, 0);
    EXPECT_EQ(GoneFrom(shopA), std::vector<std::string>{});

    // The second format named no database.
    std::string second = FileText(backup);
    for (const std::string& line :
         {"-- emptytrigger: database file " + shopA.Path() + "\n", std::string("-- emptytrigger: dialect 3\n")}) {
        ASSERT_NE(second.find(line), std::string::npos) << line;
        second.erase(second.find(line), line.size());
    }
    second.replace(second.find("backup 3"), 8, "backup 2");
    TestDatabase shopC;
    CliShop c(shopC.Path());
    ASSERT_EQ(c.Run({"run", "--no-backup"}).exitCode, 0);
    WriteFile(c.Folder(), "second.sql", second);
    EXPECT_EQ(c.Run({"restore", "second.sql"}).exitCode, 0);
    EXPECT_EQ(GoneFrom(shopC), std::vector<std::string>{});
}

// The connection's ServerCharSet as a technician may spell it: the backup
// names the set in its canonical form, and restore reads it.
TEST(CliBackupCharacterSetTest, ALowerCaseServerCharSetIsRecordedUpperCaseAndRestores)
{
    TestDatabase database;
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path(), [](ConnectionSection& section) { section.Set("ServerCharSet", "utf8"); });

    const CliResult run = shop.Run({"run", "--backup", "b.sql"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string backup = FileText(shop.Folder() / "b.sql");
    EXPECT_NE(backup.find("\n-- emptytrigger: character set UTF8\n"), std::string::npos);
    EXPECT_NE(backup.find("isql-fb -ch UTF8 "), std::string::npos);
    const CliResult restore = shop.Run({"restore", "b.sql"});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
}

// The program with FileCallHook preloaded, acting on the file calls in
// the shop's folder "backups".
CliResult RunWithFileHook(const CliShop& shop, const std::string& hook)
{
    std::filesystem::create_directories(shop.Folder() / "backups");
    // Some hooks kill the program.
    EnvironmentChanges changes = shop.OwnLockFiles();
    changes["LD_PRELOAD"] = FILE_CALL_HOOK_PATH;
    changes["EMPTYTRIGGER_FILE_HOOK_FOLDER"] = (shop.Folder() / "backups").string();
    changes["EMPTYTRIGGER_FILE_HOOK"] = hook;
    return shop.Run({"run", "--backup", "backups/b.sql", "--json"}, changes);
}

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// The program killed before each of its file calls in the backup's folder,
// from the header's creation on: the header is written and synced under
// another name (calls 1, 2), renamed into place (3), the folder synced (4),
// then entry 1 written and synced (5, 6), entry 2 (7, 8). The backup file
// is missing until the rename, and a valid backup holding every dropped
// trigger from then on.
TEST(CliBackupHeaderTest, KilledAtAnyFileCallTheBackupIsMissingOrValid)
{
    for (std::size_t call = 1; call <= 8; ++call) {
        TestDatabase database;
        CliShop shop(database.Path());

        const CliResult run = RunWithFileHook(shop, "any:" + std::to_string(call) + ":kill");

        EXPECT_EQ(run.exitCode, 128 + SIGKILL) << "call " << call;
        const std::filesystem::path backup = shop.Folder() / "backups" / "b.sql";
        const std::vector<std::string> dropped = GoneFrom(database);
        if (call <= 3) {
            EXPECT_FALSE(std::filesystem::exists(backup)) << "call " << call;
            EXPECT_TRUE(dropped.empty()) << "call " << call;
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(backup)) << "call " << call;
        const Backup read = ReadBackup(backup.string());
        EXPECT_FALSE(read.incompleteEntryIgnored) << "call " << call;
        const std::vector<std::string> kept = TriggersOf(read);
        EXPECT_EQ(kept, ListedUpTo(kept.size())) << "call " << call;
        EXPECT_EQ(dropped, ListedUpTo(dropped.size())) << "call " << call;
        EXPECT_GE(kept.size(), dropped.size()) << "call " << call;
    }
}

// A header that cannot be written, synced or named leaves no file at all
// (nor its temporary one), and nothing is dropped. Where the file system
// knows no rename that refuses to replace (EINVAL), a second link serves.
TEST(CliBackupHeaderTest, AFailedHeaderLeavesNoFileAndDropsNothing)
{
    struct Case {
        std::string hook;
        std::string reason;
    };
    for (const Case& failure : std::vector<Case>{{"write:1:" + std::to_string(ENOSPC), std::strerror(ENOSPC)},
                                                 {"fsync:1:" + std::to_string(EIO), std::strerror(EIO)},
                                                 {"renameat2:1:" + std::to_string(EACCES), std::strerror(EACCES)},
                                                 {"fsync:2:" + std::to_string(EIO), std::strerror(EIO)}}) {
        TestDatabase database;
        CliShop shop(database.Path());

        const CliResult run = RunWithFileHook(shop, failure.hook);

        EXPECT_EQ(run.exitCode, 1) << failure.hook;
        EXPECT_EQ(run.err, "Cannot create the backup file 'backups/b.sql': " + failure.reason + "\n") << failure.hook;
        EXPECT_TRUE(Names(shop.Folder() / "backups").empty()) << failure.hook;
        EXPECT_EQ(ResultCounts(ParsedReport(run)), (std::map<std::string, std::size_t>{{"not attempted", 108}}));
        EXPECT_EQ(database.Triggers(), TestDatabase().Triggers()) << failure.hook;
    }

    TestDatabase database;
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());
    const CliResult run = RunWithFileHook(shop, "renameat2:1:" + std::to_string(EINVAL));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Names(shop.Folder() / "backups"), std::vector<std::string>{"b.sql"});
    EXPECT_EQ(shop.Run({"restore", "backups/b.sql"}).exitCode, 0);
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
}

// JSON is UTF-8; a Database setting written on Windows may not be.
TEST(CliJsonTest, ADatabasePathThatIsNotUtf8StillGivesJson)
{
    CliShop shop("/nonexistent/caf\xE9.fdb");

    const CliResult plan = shop.Run({"plan", "--json"});

    EXPECT_EQ(plan.exitCode, 1);
    const json report = ParsedReport(plan);
    EXPECT_EQ(report.value("database", ""), "/nonexistent/caf\xC3\xA9.fdb");
    EXPECT_TRUE(report.value("failure", "").starts_with("I/O error")) << plan.out;
}

}  // namespace
