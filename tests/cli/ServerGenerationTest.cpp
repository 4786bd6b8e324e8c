// The command line over every client profile: the API surface and the
// server answers of one generation in front of the real database. plan,
// run (with a backup, and --atomic) and restore finish with each, and the
// backup and the restore hold what that server generation can create: no
// description before COMMENT ON, CREATE TRIGGER in a transaction of its own
// before EXECUTE BLOCK, and a trigger on several events split by event on a
// server without them, only when the user allows it.
#include "cli/Recreation.h"
#include "cli/TriggerDefinition.h"
#include "cli/backup/BackupFile.h"
#include "removal/RemovalList.h"
#include "tests/cli/CliShop.h"
#include "tests/cli/HardCases.h"
#include "tests/cli/ServerOfGeneration.h"
#include "tests/cli/TriggerCatalog.h"
#include "tests/fixtures/DropRefusal.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/FirebirdAttachment.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/support/ProfileLibrary.h"
#include "tests/support/StatementLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using json = nlohmann::json;

bool IsInterBase(const ClientProfile& profile)
{
    return profile.interbase != 0;
}

bool HasExecuteBlock(const ClientProfile& profile)
{
    return !profile.interbase && profile.major >= 2;
}

// A copy of the template in which the hard cases replace listed triggers.
class HardCaseDatabase : public TestDatabase {
public:
    explicit HardCaseDatabase(HardCaseLength longest = HardCaseLength::Over64KB) { ApplyHardCases(Path(), longest); }
};

// What the profile's server can hold: a statement over 64 KB only from
// Firebird 3.0 on.
HardCaseLength LongestFor(const ClientProfile& profile)
{
    return !profile.interbase && profile.major >= 3 ? HardCaseLength::Over64KB : HardCaseLength::Under64KB;
}

bool Holds(const json& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::size_t CountStartingWith(const std::vector<std::string>& statements, const std::string& start)
{
    return static_cast<std::size_t>(std::count_if(statements.begin(), statements.end(),
                                                  [&](const std::string& s) { return s.starts_with(start); }));
}

class ServerGenerationTest : public ::testing::TestWithParam<const ClientProfile*> {
protected:
    const ClientProfile& Profile() const { return *GetParam(); }
};

TEST_P(ServerGenerationTest, PlanRunAndRestoreFinishOnTheDemoShop)
{
    TestDatabase database;
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());
    UseProfile(shop, Profile());

    const CliResult plan = shop.Run({"plan", "--json"});
    ASSERT_EQ(plan.exitCode, 0) << plan.err;
    EXPECT_EQ(ParsedReport(plan).at("totals").at("would_drop"), 108);

    const CliResult run = shop.Run({"run", "--backup", "b.sql", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ParsedReport(run).at("totals").at("dropped"), 108);
    EXPECT_EQ(ParsedReport(run).at("notes"), json::array());

    const CliResult restore = shop.Run({"restore", "b.sql", "--json"});
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(ParsedReport(restore).at("totals").at("restored"), 108);
    EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
    // Each trigger in its own transaction: the block that commits itself,
    // or before EXECUTE BLOCK the statement itself, committed by the caller.
    const std::vector<std::string> records = shop.Records();
    const std::vector<std::string> statements = PreparedStatements(records);
    if (HasExecuteBlock(Profile())) {
        EXPECT_EQ(CountStartingWith(statements, "EXECUTE BLOCK"), 108u);
        EXPECT_EQ(CountStartingWith(statements, "CREATE TRIGGER"), 0u);
    } else {
        EXPECT_EQ(CountStartingWith(statements, "EXECUTE BLOCK"), 0u);
        EXPECT_EQ(CountStartingWith(statements, "CREATE TRIGGER"), 108u);
        const auto create = std::find_if(records.begin(), records.end(),
                                         [](const std::string& r) { return r.starts_with("PREPARE CREATE TRIGGER"); });
        ASSERT_NE(create, records.end());
        EXPECT_EQ(std::vector<std::string>(create, create + 3),
                  (std::vector<std::string>{*create, "EXECUTE", "COMMIT"}));
    }
}

TEST_P(ServerGenerationTest, AtomicRunDropsEveryListedTriggerWithTheServersStatements)
{
    TestDatabase database;
    CliShop shop(database.Path());
    UseProfile(shop, Profile());

    const CliResult run = shop.Run({"run", "--atomic", "--backup", "b.sql", "--json"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ParsedReport(run).at("totals").at("dropped"), 108);
    EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
    const std::vector<std::string> statements = shop.Statements();
    EXPECT_EQ(CountStartingWith(statements, "EXECUTE BLOCK"), HasExecuteBlock(Profile()) ? 1u : 0u);
    EXPECT_EQ(CountStartingWith(statements, "DROP TRIGGER"), HasExecuteBlock(Profile()) ? 0u : 108u);
    const CliResult restore = shop.Run({"restore", "b.sql"});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(database.Triggers().size(), TestDatabase::SurvivingTriggers().size() + 108);
}

// A refused drop is named, whether it came from the one block or from its
// own statement, also where the run has a single trigger to drop.
TEST_P(ServerGenerationTest, AtomicRunNamesTheRefusedDropOfItsOnlyTrigger)
{
    TestDatabase database;
    for (std::size_t i = 1; i < kRemovalList.size(); ++i)
        database.Execute("DROP TRIGGER " + std::string(kRemovalList[i].trigger));
    const DropRefusal refusal(database);
    refusal.Refuse(std::string(kRemovalList[0].trigger));
    CliShop shop(database.Path());
    UseProfile(shop, Profile());

    const CliResult run = shop.Run({"run", "--atomic", "--no-backup", "--json"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.starts_with("The drop of trigger " + std::string(kRemovalList[0].trigger) + " was refused"))
        << run.err;
    EXPECT_EQ(ParsedReport(run).at("totals").at("failed"), 1);
    EXPECT_TRUE(database.Triggers().contains(std::string(kRemovalList[0].trigger)));
}

// The hard cases: descriptions, and triggers on several events. A server
// with multi-event triggers gets them back as they were, with their
// descriptions where it has COMMENT ON.
// (InterBase holds none on several events: see InterBaseServerTest.)
class FirebirdServerTest : public ServerGenerationTest {};

TEST_P(FirebirdServerTest, HardCasesComeBackAsTheServerCanHoldThem)
{
    HardCaseDatabase database(LongestFor(Profile()));
    HardCaseDatabase withoutDescriptions(LongestFor(Profile()));
    const bool comments = HasExecuteBlock(Profile());
    if (!comments) {
        std::vector<std::string> statements;
        for (const std::string& trigger : HardCaseTriggers())
            statements.push_back("COMMENT ON TRIGGER " + trigger + " IS NULL");
        ExecuteInUtf8(withoutDescriptions.Path(), statements);
    }
    const TriggerCatalog expected = Definitions(ReadTriggerCatalog(withoutDescriptions.Path()));
    CliShop shop(database.Path());
    UseProfile(shop, Profile());

    const CliResult run = shop.Run({"run", "--backup", "hard.sql", "--json"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string backup = ReadText(shop.Folder() / "hard.sql");
    EXPECT_EQ(backup.find("COMMENT ON") != std::string::npos, comments);
    const json notes = ParsedReport(run).at("notes");
    EXPECT_EQ(notes.size(), comments ? 0u : 6u) << notes;
    if (!comments) {
        EXPECT_TRUE(Holds(notes,
                          "The description of trigger PRODWAITTRIGGER1 on table PRODUCT is not in the backup: the "
                          "server (Firebird 1.5) has no COMMENT ON, so it could not be given back."))
            << notes;
    }

    const CliResult restore = shop.Run({"restore", "hard.sql", "--json"});

    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(ParsedReport(restore).at("totals").at("restored"), 108);
    EXPECT_EQ(CatalogDifferences(Definitions(ReadTriggerCatalog(database.Path())), expected), "");
}

// A trigger whose source is longer than a statement of the server before
// Firebird 3.0 (its client cuts one there too) can be created again by no
// restore over that connection: run refuses before its first drop, and with
// --allow-unrecoverable drops it, its entry whole in the backup.
TEST(StatementLimitTest, ATriggerTooLongForTheServerToCreateAgainRefusesTheRun)
{
    const ClientProfile& firebird25 = *ClientProfileNumbered(CLIENT_PROFILE_FIREBIRD25);
    HardCaseDatabase database(HardCaseLength::Over64KB);
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());
    UseProfile(shop, firebird25);

    for (const char* atomic : {"", "--atomic"}) {
        std::vector<std::string> arguments = {"run", "--backup", std::string("refused") + atomic + ".sql", "--json"};
        if (*atomic)
            arguments.push_back(atomic);
        const CliResult refused = shop.Run(arguments);
        EXPECT_EQ(refused.exitCode, 3) << refused.err;
        EXPECT_TRUE(refused.err.starts_with("The CREATE TRIGGER statement of trigger PRODUCTTRIGGER4 on table "
                                            "PRODUCT takes 71801 bytes, more than the server (Firebird 2.5) and "
                                            "the client (Firebird 2.5) take in one statement (65535 bytes)"))
            << refused.err;
        EXPECT_EQ(CountStartingWith(shop.Statements(), "DROP"), 0u);
        EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
    }
    const CliResult allowed = shop.Run({"run", "--allow-unrecoverable", "--backup", "allowed.sql", "--json"});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
    EXPECT_EQ(ParsedReport(allowed).at("totals").at("dropped"), 108);
    const Backup backup = ReadBackup((shop.Folder() / "allowed.sql").string());
    EXPECT_EQ(backup.items.size(), 108u);
    EXPECT_TRUE(std::all_of(backup.items.begin(), backup.items.end(),
                            [](const BackupItem& item) { return item.create.has_value(); }));
}

std::vector<const ClientProfile*> FirebirdProfiles()
{
    std::vector<const ClientProfile*> profiles = ClientProfiles();
    std::erase_if(profiles, [](const ClientProfile* profile) { return IsInterBase(*profile); });
    return profiles;
}

std::string NameOf(const ::testing::TestParamInfo<const ClientProfile*>& info)
{
    return ProfileTestName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ServerGenerationTest, ::testing::ValuesIn(ClientProfiles()), NameOf);
INSTANTIATE_TEST_SUITE_P(Profiles, FirebirdServerTest, ::testing::ValuesIn(FirebirdProfiles()), NameOf);

// The multi-event triggers of the hard cases, and the triggers a split
// makes of each: name and the type of the one event.
struct SplitTrigger {
    std::string original;
    std::vector<std::pair<std::string, std::string>> pieces;
};

const std::vector<SplitTrigger>& HardCaseSplits()
{
    static const std::vector<SplitTrigger> splits = {
        {"PRODWAITTRIGGER1", {{"PRODWAITTRIGGER1", "1"}, {"PRODWAITTRIGGER1_U", "3"}}},
        {"PRODWAITTRIGGER2", {{"PRODWAITTRIGGER2", "4"}, {"PRODWAITTRIGGER2_D", "6"}, {"PRODWAITTRIGGER2_I", "2"}}},
        {"STOCK_ITEMTRIGGER1", {{"STOCK_ITEMTRIGGER1", "3"}, {"STOCK_ITEMTRIGGER1_I", "1"}}},
    };
    return splits;
}

// On InterBase a multi-event trigger cannot come back as it is: run refuses
// before its first drop, and with the user's consent drops it; restore
// refuses before its first create, and with consent creates one trigger
// per event, each with the source, activity, phase and position, and
// without descriptions.
TEST(InterBaseServerTest, MultiEventTriggersAreRefusedOrSplitWithConsent)
{
    const ClientProfile& interbase = *ClientProfileNumbered(CLIENT_PROFILE_INTERBASE6);
    HardCaseDatabase database(LongestFor(interbase));
    const TriggerCatalog original = ReadTriggerCatalog(database.Path());
    CliShop shop(database.Path());
    UseProfile(shop, interbase);

    for (const std::vector<std::string>& refusedRun :
         {std::vector<std::string>{"run", "--backup", "refused.sql", "--json"},
          std::vector<std::string>{"run", "--atomic", "--backup", "refused-atomic.sql", "--json"}}) {
        const CliResult refused = shop.Run(refusedRun);
        EXPECT_EQ(refused.exitCode, 3) << refused.err;
        EXPECT_NE(refused.err.find("Trigger PRODWAITTRIGGER1 on table PRODUCT fires on several events, and the server "
                                   "(InterBase 6.0) can create only triggers that fire on one. Nothing was dropped; "
                                   "run again with --split-multi-event"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(CountStartingWith(shop.Statements(), "DROP"), 0u);
        EXPECT_EQ(ParsedReport(refused).at("totals").at("refused"), 1);
        EXPECT_EQ(CatalogDifferences(ReadTriggerCatalog(database.Path()), original), "");
    }

    const CliResult run = shop.Run({"run", "--split-multi-event", "--backup", "hard.sql", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ParsedReport(run).at("totals").at("dropped"), 108);
    EXPECT_EQ(ParsedReport(run).at("notes").size(), 6u);

    const CliResult refusedRestore = shop.Run({"restore", "hard.sql", "--json"});
    EXPECT_EQ(refusedRestore.exitCode, 3) << refusedRestore.err;
    EXPECT_NE(refusedRestore.err.find("Nothing was restored; restore again with --split-multi-event"),
              std::string::npos)
        << refusedRestore.err;
    EXPECT_EQ(CountStartingWith(shop.Statements(), "CREATE"), 0u);
    EXPECT_EQ(ParsedReport(refusedRestore).at("totals").at("refused"), 1);

    // A split is created all or not at all: where a later piece cannot be,
    // the first is not left behind (on a copy, where a piece's name is taken).
    {
        TempDirectory elsewhere;
        const std::string copy = (elsewhere.Path() / "POSDATA.FDB").string();
        std::filesystem::copy_file(database.Path(), copy);
        FirebirdAttachment(copy, "SYSDBA")
            .Execute("CREATE TRIGGER PRODWAITTRIGGER1_U FOR PRODUCT BEFORE INSERT AS BEGIN END");
        CliShop blocked(copy);
        UseProfile(blocked, interbase);
        const CliResult failed = blocked.Run(
            {"restore", "--split-multi-event", "--allow-other-database", (shop.Folder() / "hard.sql").string()});
        EXPECT_EQ(failed.exitCode, 1) << failed.err;
        EXPECT_FALSE(ReadTriggerCatalog(copy).contains("PRODWAITTRIGGER1"));
    }

    const CliResult restore = shop.Run({"restore", "--split-multi-event", "hard.sql", "--json"});
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    const json report = ParsedReport(restore);
    EXPECT_EQ(report.at("totals").at("restored"), 108);
    EXPECT_EQ(report.at("notes").size(), 3u);
    EXPECT_TRUE(Holds(report.at("notes"), "Trigger PRODWAITTRIGGER1 on table PRODUCT fired on several events, which "
                                          "the server (InterBase 6.0) cannot create: it was restored as "
                                          "PRODWAITTRIGGER1, PRODWAITTRIGGER1_U, one trigger per event."))
        << report.at("notes");

    const TriggerCatalog restored = ReadTriggerCatalog(database.Path());
    std::size_t pieces = 0;
    for (const SplitTrigger& split : HardCaseSplits()) {
        const CatalogTrigger& before = original.at(split.original);
        for (const auto& [name, type] : split.pieces) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(restored.contains(name));
            const CatalogTrigger& piece = restored.at(name);
            EXPECT_EQ(piece.type, type);
            EXPECT_EQ(piece.table, before.table);
            EXPECT_EQ(piece.position, before.position);
            EXPECT_EQ(piece.inactive, before.inactive);
            EXPECT_EQ(piece.sourceFingerprint, before.sourceFingerprint);
            EXPECT_FALSE(piece.description);
            ++pieces;
        }
    }
    EXPECT_EQ(restored.size(), original.size() + pieces - HardCaseSplits().size());
    // The others as they were, less their descriptions.
    for (const char* trigger : {"PRODUCTTRIGGER3", "PRODUCTTRIGGER4", "MEMBERTRIGGER1", "PRODWAITTRIGGER3"}) {
        EXPECT_EQ(restored.at(trigger).sourceFingerprint, original.at(trigger).sourceFingerprint) << trigger;
        EXPECT_FALSE(restored.at(trigger).description) << trigger;
    }
}

RecreationTarget Target(const DatabaseInformation& server, const interbase::Generation& client, int dialect = 3)
{
    ClientInformation information;
    information.generation = client;
    information.can = interbase::ClientCapabilitiesOf(client);
    return RecreationTarget{server, information, dialect};
}

// How restore creates an entry again on each server generation.
TEST(RecreationTest, StatementsSuitTheServerGeneration)
{
    const std::string multi = "CREATE TRIGGER PRODWAITTRIGGER2 FOR PRODUCT INACTIVE AFTER UPDATE OR DELETE OR INSERT "
                              "POSITION 7\nAS\nBEGIN\nEND";
    const std::string single =
        "CREATE TRIGGER PRODUCTTRIGGER1 FOR PRODUCT ACTIVE AFTER DELETE POSITION 4\nas begin end";
    const std::optional<std::string> comment = "COMMENT ON TRIGGER PRODWAITTRIGGER2 IS 'x'";
    const std::vector<std::string> splitMulti = {
        "CREATE TRIGGER PRODWAITTRIGGER2 FOR PRODUCT INACTIVE AFTER UPDATE POSITION 7\nAS\nBEGIN\nEND",
        "CREATE TRIGGER PRODWAITTRIGGER2_D FOR PRODUCT INACTIVE AFTER DELETE POSITION 7\nAS\nBEGIN\nEND",
        "CREATE TRIGGER PRODWAITTRIGGER2_I FOR PRODUCT INACTIVE AFTER INSERT POSITION 7\nAS\nBEGIN\nEND",
    };
    const struct {
        std::string name;
        DatabaseInformation server;
        std::string create;
        std::vector<std::string> statements;  // empty: the block
        bool descriptionLeftOut;
        bool refusedWithoutConsent;
    } cases[] = {
        {"InterBase 2007, multi", ServerOfGeneration(interbase::Generation::Family::InterBase, 8, 0), multi, splitMulti,
         true, true},
        {"InterBase 6, single",
         ServerOfGeneration(interbase::Generation::Family::InterBase, 6, 0),
         single,
         {single},
         true,
         false},
        {"Firebird 1.0, multi", ServerOfGeneration(interbase::Generation::Family::Firebird, 1, 0), multi, splitMulti,
         true, true},
        {"Firebird 1.5, multi",
         ServerOfGeneration(interbase::Generation::Family::Firebird, 1, 5),
         multi,
         {multi},
         true,
         false},
        {"Firebird 2.0, multi",
         ServerOfGeneration(interbase::Generation::Family::Firebird, 2, 0),
         multi,
         {},
         false,
         false},
        {"Firebird 5.0, single",
         ServerOfGeneration(interbase::Generation::Family::Firebird, 5, 0),
         single,
         {},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecreationTarget target = Target(c.server, c.server.serverGeneration);
        const Recreation recreation = RecreationFor(c.create, comment, "UTF8", target);
        if (c.statements.empty()) {
            EXPECT_EQ(recreation.statements, std::vector<std::string>{RecreationBlock(c.create, comment, "UTF8")});
            EXPECT_FALSE(recreation.ownTransaction);
        } else {
            EXPECT_EQ(recreation.statements, c.statements);
            EXPECT_TRUE(recreation.ownTransaction);
        }
        EXPECT_EQ(recreation.descriptionLeftOut, c.descriptionLeftOut);
        EXPECT_EQ(recreation.splitInto.size(), c.statements.size() > 1 ? c.statements.size() : 0u);
        const std::optional<NotRecreatable> why =
            WhyNotRecreatable("PRODWAITTRIGGER2", "PRODUCT", c.create, comment, target, false);
        EXPECT_EQ(why.has_value(), c.refusedWithoutConsent);
        EXPECT_FALSE(WhyNotRecreatable("PRODWAITTRIGGER2", "PRODUCT", c.create, comment, target, true));
    }
}

// A trigger's text against what the client and the server take: Firebird
// 2.5's EXECUTE STATEMENT takes 32767 bytes, and a statement of a client or
// server before 3.0 64 KB; a statement sent as it stands is read in the
// connection's dialect, which must then be the database's.
TEST(RecreationTest, LongTextsGoAsTheyStandWhereTheyFitAndAreRefusedWhereNot)
{
    const std::string create =
        "CREATE TRIGGER PRODUCTTRIGGER1 FOR PRODUCT ACTIVE AFTER DELETE POSITION 4\nAS BEGIN END\n";
    const std::string over32k = create + "/*" + std::string(33000, 'x') + "*/";
    const std::string over64k = create + "/*" + std::string(70000, 'x') + "*/";
    const std::optional<std::string> comment = "COMMENT ON TRIGGER PRODUCTTRIGGER1 IS 'x'";
    using Family = interbase::Generation::Family;
    const interbase::Generation fb25{Family::Firebird, 2, 5};
    const interbase::Generation fb30{Family::Firebird, 3, 0};
    const struct {
        std::string name;
        RecreationTarget target;
        std::string create;
        bool block;  // else a statement each, in a transaction of restore's own
        bool refused;
    } cases[] = {
        {"2.5, over 32 KB", Target(ServerOfGeneration(Family::Firebird, 2, 5), fb25), over32k, false, false},
        {"2.5, over 32 KB, the connection in another dialect",
         Target(ServerOfGeneration(Family::Firebird, 2, 5), fb25, 1), over32k, false, true},
        {"2.5, over 64 KB", Target(ServerOfGeneration(Family::Firebird, 2, 5), fb25), over64k, false, true},
        {"3.0, over 64 KB", Target(ServerOfGeneration(Family::Firebird, 3, 0), fb30), over64k, true, false},
        {"3.0 with a 2.5 client, over 64 KB", Target(ServerOfGeneration(Family::Firebird, 3, 0), fb25), over64k, false,
         true},
        {"3.0 with a 2.5 client, over 32 KB", Target(ServerOfGeneration(Family::Firebird, 3, 0), fb25), over32k, true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NotRecreatable> why =
            WhyNotRecreatable("PRODUCTTRIGGER1", "PRODUCT", c.create, comment, c.target, false);
        EXPECT_EQ(why.has_value(), c.refused) << (why ? why->text : "");
        if (c.refused)
            continue;
        const Recreation recreation = RecreationFor(c.create, comment, "UTF8", c.target);
        EXPECT_EQ(recreation.ownTransaction, !c.block);
        const std::vector<std::string> expected =
            c.block ? std::vector<std::string>{RecreationBlock(c.create, comment, "UTF8")}
                    : std::vector<std::string>{c.create, *comment};
        EXPECT_TRUE(recreation.statements == expected);
        EXPECT_FALSE(recreation.descriptionLeftOut);
    }
}

// SQL SECURITY stands after the position, and goes only to a server that
// has it (Firebird 4.0 on); to an older one the trigger goes without it,
// which restore notes.
TEST(RecreationTest, SqlSecurityGoesWhereTheServerHasIt)
{
    TriggerDefinition definition;
    definition.table = "PRODUCT";
    definition.name = "PRODWAITTRIGGER2";
    definition.type = 3;  // BEFORE UPDATE
    definition.position = 2;
    definition.source = "AS\nBEGIN\nEND";
    definition.sqlSecurityDefiner = true;
    const std::string create = CreateStatement(definition);
    ASSERT_EQ(create, "CREATE TRIGGER PRODWAITTRIGGER2 FOR PRODUCT ACTIVE BEFORE UPDATE POSITION 2 SQL SECURITY "
                      "DEFINER\nAS\nBEGIN\nEND");
    const std::optional<CreateStatementParts> parts = ReadCreateStatement(create);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->sqlSecurity, "DEFINER");
    EXPECT_EQ(CreateStatementOf(*parts), create);

    using Family = interbase::Generation::Family;
    const Recreation onFirebird4 = RecreationFor(
        create, std::nullopt, "UTF8", Target(ServerOfGeneration(Family::Firebird, 4, 0), {Family::Firebird, 4, 0}));
    EXPECT_EQ(onFirebird4.statements, std::vector<std::string>{RecreationBlock(create, std::nullopt, "UTF8")});
    EXPECT_EQ(onFirebird4.sqlSecurityLeftOut, "");
    const Recreation onFirebird3 = RecreationFor(
        create, std::nullopt, "UTF8", Target(ServerOfGeneration(Family::Firebird, 3, 0), {Family::Firebird, 3, 0}));
    definition.sqlSecurityDefiner.reset();
    EXPECT_EQ(onFirebird3.statements,
              std::vector<std::string>{RecreationBlock(CreateStatement(definition), std::nullopt, "UTF8")});
    EXPECT_EQ(onFirebird3.sqlSecurityLeftOut, "DEFINER");
}

// Only the header the backup's writer makes is read back; anything else
// is no statement of ours, and is never split.
TEST(RecreationTest, OnlyAWrittenHeaderIsReadBack)
{
    for (const std::string& text :
         {std::string("CREATE TRIGGER A FOR T ACTIVE BEFORE INSERT OR POSITION 0\nAS BEGIN END"),
          std::string("CREATE TRIGGER A FOR T ACTIVE BEFORE INSERT OR OR UPDATE POSITION 0\nAS BEGIN END"),
          std::string("CREATE TRIGGER A FOR T ACTIVE BEFORE INSERT UPDATE POSITION 0\nAS BEGIN END"),
          std::string("CREATE TRIGGER A FOR T ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS BEGIN END"),
          std::string("CREATE TRIGGER A FOR T ACTIVE BEFORE CONNECT POSITION 0\nAS BEGIN END")}) {
        EXPECT_FALSE(ReadCreateStatement(text)) << text;
    }
    const std::optional<CreateStatementParts> parts =
        ReadCreateStatement("CREATE TRIGGER A FOR T INACTIVE AFTER DELETE OR INSERT POSITION 32767\nAS\r\nBEGIN END");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->events, (std::vector<std::string>{"DELETE", "INSERT"}));
    EXPECT_EQ(parts->position, "32767");
    EXPECT_EQ(parts->source, "AS\r\nBEGIN END");
}

}  // namespace
