// Database paths and passwords with letters beyond ASCII, in the two forms
// a definitions file holds them: UTF-8, and the single bytes of a file
// written on Windows. The program runs under whatever locale the shop's
// machine has, so CTest runs these tests under several (the C locale, a
// UTF-8 one, and without the program ever setting one); each run is a
// process of its own, since the database client fixes the character set it
// reads names in once per process.
#include "tests/db/ServerDatabaseTest.h"
#include "tests/db/ShopFixture.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

const std::string kCyrillicName = "\xD0\xB1\xD0\xB0\xD0\xB7\xD0\xB0";  // база
const std::string kCafeUtf8 = "caf\xC3\xA9";
const std::string kCafeLatin1 = "caf\xE9";

// `utf8` with every "é" as the single byte Windows-1252 gives it.
std::string Latin1(std::string utf8)
{
    for (std::size_t at; (at = utf8.find("\xC3\xA9")) != std::string::npos;)
        utf8.replace(at, 2, "\xE9");
    return utf8;
}

// A second name for a database file, removed with the object. The engine
// knows a database by its file, not by its name, so the fixture's own
// ASCII name reads what was done through this one.
class FileAlias {
public:
    FileAlias(const std::filesystem::path& file, const std::string& name) : alias_(file.parent_path() / name)
    {
        std::filesystem::create_hard_link(file, alias_);
    }
    ~FileAlias()
    {
        std::error_code ignored;
        std::filesystem::remove(alias_, ignored);
    }
    FileAlias(const FileAlias&) = delete;
    FileAlias& operator=(const FileAlias&) = delete;

private:
    std::filesystem::path alias_;
};

struct NameCase {
    const char* what;
    std::string fileName;  // on disk, in UTF-8 as this system names files
    std::string setting;   // as the definitions file spells it
};

const NameCase kNameCases[] = {
    {"Cyrillic in UTF-8", kCyrillicName + ".fdb", kCyrillicName + ".fdb"},
    {"Latin-1 in UTF-8", kCafeUtf8 + ".fdb", kCafeUtf8 + ".fdb"},
    {"Latin-1 as a single byte", kCafeUtf8 + ".fdb", kCafeLatin1 + ".fdb"},
};

TEST(NonAsciiNames, AnEmbeddedDatabaseIsReachedByItsNameWithAPasswordBeyondAscii)
{
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.what);
        const TestDatabase database;
        const FileAlias alias(database.Path(), c.fileName);
        const std::string folder = std::filesystem::path(database.Path()).parent_path().string();
        // The embedded engine takes the name without checking the password,
        // but the client reads it first.
        const std::string setting = folder + "/" + c.setting;
        Shop shop(setting, LoginTo(setting, "sysdba", Latin1("\xD0\xBF\xD0\xB0\xD1\x80-" + kCafeUtf8)));

        EXPECT_EQ(FailureOf([&] { shop.Removal().RemoveListedTriggers(); }), std::nullopt);
        shop.Shutdown();

        EXPECT_EQ(database.Triggers(), TestDatabase::SurvivingTriggers());
    }
}

using NonAsciiServerNames = ServerDatabaseTest;

TEST_F(NonAsciiServerNames, TheServerOpensADatabaseByItsNameBeyondAscii)
{
    // The aliases lie in the server's shared folder, which the runs of this
    // test under the other locales use at the same time: unique names there.
    const std::string stem = std::to_string(getpid()) + "-";
    const std::string folder = std::filesystem::path(database->Path()).parent_path().string() + "/";
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.what);
        const FileAlias alias(database->Path(), stem + c.fileName);
        const std::string setting = settings->DatabaseString(folder + stem + c.setting);
        Shop shop(setting, LoginTo(setting, settings->owner, settings->ownerPassword));

        EXPECT_EQ(FailureOf([&] { shop.Connection().Open(); }), std::nullopt);
    }
    // One run through one of the names: the drops reach the file.
    const FileAlias alias(database->Path(), stem + kCyrillicName + ".fdb");
    const std::string setting = settings->DatabaseString(folder + stem + kCyrillicName + ".fdb");
    Shop shop(setting, LoginTo(setting, settings->owner, settings->ownerPassword));
    shop.Removal().RemoveListedTriggers();
    shop.Shutdown();
    EXPECT_EQ(database->Triggers(), TestDatabase::SurvivingTriggers());
}

TEST_F(NonAsciiServerNames, APasswordBeyondAsciiLogsIn)
{
    const struct {
        const char* what;
        std::string user;
        std::string password;  // as the definitions file spells it
    } cases[] = {
        {"Cyrillic in UTF-8", settings->cyrillic, settings->cyrillicPassword},
        {"Latin-1 in UTF-8", settings->latin, settings->latinPassword},
        {"Latin-1 as a single byte", settings->latin, Latin1(settings->latinPassword)},
    };
    ASSERT_NE(cases[2].password, cases[1].password);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string setting = database->DatabaseString();
        Shop shop(setting, LoginTo(setting, c.user, c.password));

        EXPECT_EQ(FailureOf([&] { shop.Connection().Open(); }), std::nullopt);
        EXPECT_TRUE(shop.Connection().Connected());
    }
}

}  // namespace

// Like the program, which takes the locale its environment gives, unless
// told to stay in the C locale every program starts in.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!(argc > 1 && std::strcmp(argv[1], "--without-setlocale") == 0))
        std::setlocale(LC_ALL, "");
    return RUN_ALL_TESTS();
}
