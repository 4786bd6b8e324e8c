// The programs with real client libraries against real servers: for each
// client and server given (RealSetup.h), a fresh point-of-sale database made
// by that server, then the window pressed once, the command line's check,
// plan, run, restore and run --atomic, and the faults a technician meets (a
// wrong password, no server, a database file that is not there). The
// catalog is read before and after by the test's own client, never by the
// code under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "removal/RemovalList.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/LoopbackPort.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/real/RealDatabase.h"
#include "tests/real/RealSetup.h"
#include "tests/real/RealShop.h"
#include "tests/real/Sha256.h"

namespace {

const RealMatrix& Matrix()
{
    static const RealTree tree = ThisTree();
    return TheRealMatrix(tree);
}

// Combinations known to fail, each with the reason and a piece of the
// database's text it fails with:
// - refused: cannot work in principle;
// - fault: a fault of the program, kept here until it is decided how the
//   program should meet it.
// Either must fail cleanly: one box from the window, which then closes with
// exit code 0; plan and run end with exit code 1 and that text; nothing
// changes. A refused one's check says the run cannot go ahead. A row whose
// combination works, or fails otherwise, fails its test, so that the row
// goes or changes.
enum class Known { Refused, Fault };
struct KnownFailure {
    std::vector<std::string_view> clients;  // client generations
    std::vector<std::string_view> servers;  // server generations
    Known kind;
    std::string_view text;
    std::string_view reason;
};
// clang-format off
const std::vector<KnownFailure> kKnownFailures = {};
// clang-format on

const KnownFailure* KnownFailureOf(const RealCombination& combination)
{
    auto holds = [](const std::vector<std::string_view>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    for (const KnownFailure& known : kKnownFailures) {
        if (holds(known.clients, combination.client.generation) && holds(known.servers, combination.server.generation))
            return &known;
    }
    return nullptr;
}

// The template's triggers that are not on the list, which every run leaves.
const std::vector<std::string> kUnlisted = {"MEMBER_STAMP", "PRODUCT_AUDIT", "SHOP_SETTING_GUARD"};

// A finding of check's table: "ok    client       <text>".
struct Finding {
    std::string mark;
    std::string item;
    std::string text;
};

std::vector<Finding> Findings(const std::string& out)
{
    std::vector<Finding> findings;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        Finding finding;
        words >> finding.mark >> finding.item;
        if (finding.mark != "ok" && finding.mark != "warn" && finding.mark != "fail")
            continue;
        std::getline(words >> std::ws, finding.text);
        findings.push_back(finding);
    }
    return findings;
}

std::optional<Finding> FindingOn(const std::vector<Finding>& findings, const std::string& item)
{
    for (const Finding& finding : findings) {
        if (finding.item == item)
            return finding;
    }
    return std::nullopt;
}

bool HasLine(const std::string& text, const std::string& line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

std::string LastLine(const std::string& text)
{
    const std::string trimmed = text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
    return trimmed.substr(trimmed.rfind('\n') + 1);
}

// What a command left, for a failure message.
std::string Shown(const ProgramResult& result)
{
    return "exit code " + std::to_string(result.exitCode) + "\nstdout:\n" + result.out + "stderr:\n" + result.err;
}

class RealCombinationTest : public testing::TestWithParam<RealCombination> {
protected:
    void SetUp() override
    {
        if (const std::optional<std::string> refusal = RefusalToLoad(Client()))
            FAIL() << *refusal;
        for (const std::filesystem::path& companion : Companions(Client()))
            std::cout << "With it: " << companion.string() << ", SHA-256 "
                      << FileSha256Hex(companion).value_or("unreadable") << "\n";
        if (const KnownFailure* known = KnownHere())
            std::cout << (known->kind == Known::Refused ? "Known to be refused: " : "A known fault: ") << known->reason
                      << "; checking that it fails cleanly\n";
    }

    const RealClient& Client() const { return GetParam().client; }
    const RealServer& Server() const { return GetParam().server; }
    const KnownFailure* KnownHere() const { return KnownFailureOf(GetParam()); }

    // The [Tavlin] definition for `path` through `port` of the server's
    // host, logging in as the server's user.
    std::string Connection(RealShop& shop, const std::string& path, const std::string& password,
                           std::optional<int> port = std::nullopt) const
    {
        return ConnectionSection(shop.DatabaseString(Server(), port.value_or(Server().port), path))
            .Set("User_Name", Server().user)
            .Set("Password", password)
            .Text();
    }

    // A fresh database, its catalog checked to hold every listed trigger on
    // its table and the unlisted ones.
    std::unique_ptr<RealDatabase> FreshDatabase(RealCatalog& catalog)
    {
        auto database = std::make_unique<RealDatabase>(Server(), scratch_.Path());
        catalog = database->Catalog();
        for (const RemovalEntry& entry : kRemovalList) {
            const auto found = catalog.find(std::string(entry.trigger));
            EXPECT_TRUE(found != catalog.end() && found->second.table == entry.table)
                << entry.table << "." << entry.trigger << " is not in the fresh database";
        }
        std::vector<std::string> left;
        for (const auto& [name, trigger] : WithoutListed(catalog))
            left.push_back(name);
        EXPECT_EQ(left, kUnlisted);
        return database;
    }

    TempDirectory scratch_;
};

TEST_P(RealCombinationTest, WindowPressRemovesExactlyTheListedTriggers)
{
    RealCatalog before;
    const auto database = FreshDatabase(before);
    ASSERT_FALSE(HasFailure());
    RealShop shop(Client());
    shop.Define(Connection(shop, database->Path(), Server().password));

    const PressResult press = shop.PressOnce();

    if (const KnownFailure* known = KnownHere()) {
        EXPECT_EQ(press.exitCode, 0);
        ASSERT_EQ(press.boxes.size(), 1u) << "a combination known to fail shows exactly one box";
        EXPECT_NE(press.boxes[0].find(known->text), std::string::npos) << press.boxes[0];
        std::cout << "The box: " << press.boxes[0] << "\n";
        EXPECT_EQ(Differences(database->Catalog(), before), "");
        return;
    }
    EXPECT_EQ(press.exitCode, 0);
    for (const std::string& box : press.boxes)
        ADD_FAILURE() << "a box: " << box;
    EXPECT_EQ(Differences(database->Catalog(), WithoutListed(before)), "");
}

TEST_P(RealCombinationTest, CommandLineChecksPlansRunsAndRestores)
{
    RealCatalog before;
    const auto database = FreshDatabase(before);
    ASSERT_FALSE(HasFailure());
    RealShop shop(Client());
    shop.Define(Connection(shop, database->Path(), Server().password));

    const ProgramResult check = shop.Cli({"check"});
    if (const KnownFailure* known = KnownHere()) {
        if (known->kind == Known::Refused) {
            EXPECT_EQ(check.exitCode, 1) << Shown(check);
            EXPECT_EQ(LastLine(check.out), "A run cannot go ahead.") << Shown(check);
        }
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"plan"}, {"run", "--backup", "run.sql"}}) {
            SCOPED_TRACE(command.front());
            const ProgramResult failed = shop.Cli(command);
            EXPECT_EQ(failed.exitCode, 1) << Shown(failed);
            EXPECT_NE(failed.err.find(known->text), std::string::npos) << Shown(failed);
            std::cout << command.front() << ": " << failed.err;
        }
        std::cout << "check: " << LastLine(check.out) << "\n";
        EXPECT_EQ(Differences(database->Catalog(), before), "");
        return;
    }
    EXPECT_EQ(check.exitCode, 0) << Shown(check);
    EXPECT_EQ(LastLine(check.out), "A run can go ahead.") << Shown(check);
    const std::vector<Finding> findings = Findings(check.out);
    // The release lines reported: the client's ("<path> (64-bit), Firebird
    // 2.5 (<its version>)") and the server's ("Firebird 2.5 server (...)").
    const std::optional<Finding> client = FindingOn(findings, "client");
    ASSERT_TRUE(client.has_value()) << check.out;
    const std::string generation = ", " + Client().generation;
    const auto at = client->text.find(generation);
    EXPECT_TRUE(at != std::string::npos &&
                (at + generation.size() == client->text.size() || client->text[at + generation.size()] == ' '))
        << "the client is reported as: " << client->text << "\nexpected: " << Client().generation;
    const std::optional<Finding> server = FindingOn(findings, "database");
    ASSERT_TRUE(server.has_value()) << check.out;
    EXPECT_TRUE(server->text.starts_with(Server().generation + " server ("))
        << "the server is reported as: " << server->text << "\nexpected: " << Server().generation;
    std::cout << "check: client " << client->text << "\ncheck: database " << server->text << "\n";

    // Each step starts from where the one before left the database.
    const ProgramResult plan = shop.Cli({"plan"});
    ASSERT_EQ(plan.exitCode, 0) << Shown(plan);
    EXPECT_TRUE(HasLine(plan.out, "108 entries, 108 present, 108 would drop.")) << Shown(plan);
    ASSERT_EQ(Differences(database->Catalog(), before), "");

    for (const std::vector<std::string>& run :
         {std::vector<std::string>{"run", "--backup", "run.sql"}, {"run", "--atomic", "--backup", "atomic.sql"}}) {
        const std::string& backup = run.back();
        SCOPED_TRACE(run.size() == 3 ? "run" : "run --atomic");
        const ProgramResult removal = shop.Cli(run);
        ASSERT_EQ(removal.exitCode, 0) << Shown(removal);
        EXPECT_TRUE(HasLine(removal.out, "108 entries, 108 present, 108 dropped.")) << Shown(removal);
        ASSERT_TRUE(shop.HasFile(backup));
        ASSERT_EQ(Differences(database->Catalog(), WithoutListed(before)), "");

        const ProgramResult restore = shop.Cli({"restore", backup});
        ASSERT_EQ(restore.exitCode, 0) << Shown(restore);
        EXPECT_TRUE(HasLine(restore.out, "108 entries, 108 absent, 108 restored.")) << Shown(restore);
        ASSERT_EQ(Differences(database->Catalog(), before), "");
    }
}

// A wrong password, no server and a database file that is not there, each
// alone: run fails with the database's text, check says the run cannot go
// ahead, and nothing changes.
TEST_P(RealCombinationTest, FaultsFailCleanlyAndCheckNamesThem)
{
    RealCatalog before;
    const auto database = FreshDatabase(before);
    ASSERT_FALSE(HasFailure());
    const RealServer& server = Server();
    struct Fault {
        std::string name;
        std::function<std::string(RealShop&)> connection;
        // What the database's text holds where every client says it alike.
        std::string text;
    };
    // The legacy login compares only a password's first 8 characters, so
    // the wrong one differs within them.
    const std::vector<Fault> faults = {
        {"a wrong password", [&](RealShop& shop) { return Connection(shop, database->Path(), "wrong-pw"); },
         "Your user name and password are not defined"},
        {"no server",
         [&](RealShop& shop) { return Connection(shop, database->Path(), server.password, FreeLoopbackPort()); }, ""},
        {"a missing database file",
         [&](RealShop& shop) { return Connection(shop, MissingDatabasePath(server), server.password); }, ""},
    };
    const bool refused = KnownHere() != nullptr && KnownHere()->kind == Known::Refused;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        RealShop shop(Client());
        shop.Define(fault.connection(shop));

        const ProgramResult run = shop.Cli({"run", "--backup", "fault.sql"});
        EXPECT_EQ(run.exitCode, 1) << Shown(run);
        EXPECT_FALSE(run.err.empty()) << Shown(run);
        EXPECT_EQ(run.err.find("Unable to Load"), std::string::npos) << Shown(run);
        if (!refused) {
            EXPECT_NE(run.err.find(fault.text), std::string::npos) << Shown(run);
        }

        const ProgramResult check = shop.Cli({"check"});
        EXPECT_EQ(check.exitCode, 1) << Shown(check);
        EXPECT_EQ(LastLine(check.out), "A run cannot go ahead.") << Shown(check);
        const std::vector<Finding> findings = Findings(check.out);
        EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.mark == "fail"; }))
            << Shown(check);
        std::cout << fault.name << ": " << run.err;
    }
    EXPECT_EQ(Differences(database->Catalog(), before), "");
}

INSTANTIATE_TEST_SUITE_P(Real, RealCombinationTest, testing::ValuesIn(Matrix().combinations),
                         [](const testing::TestParamInfo<RealCombination>& info) { return CaseName(info.param); });
// No combination where the suite is skipped or its files are wrong; the
// test below says which.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealCombinationTest);

// The two files as read: an error fails, a part that does not run is said
// in one plain line and skipped.
TEST(RealSuite, ClientsAndServers)
{
    const RealMatrix& matrix = Matrix();
    for (const std::string& error : matrix.errors)
        ADD_FAILURE() << error;
    if (!matrix.errors.empty())
        return;
    for (const RealCombination& combination : matrix.combinations)
        std::cout << CaseName(combination) << ": " << testing::PrintToString(combination) << "\n";
    if (!matrix.skipped.empty()) {
        std::string lines;
        for (const std::string& line : matrix.skipped)
            lines += (lines.empty() ? "" : "\n") + line;
        GTEST_SKIP() << lines;
    }
}

}  // namespace
