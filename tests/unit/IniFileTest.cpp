#include "platform/IniFile.h"
#include "platform/Text.h"

#include "platform/Exception.h"
#include "platform/ProgramPath.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/unit/OpenFailure.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Lines = std::vector<std::string>;
using Sections = std::vector<std::pair<std::string, Lines>>;

// Copies the sections into standard pairs and vectors, which gtest can compare and print, so one
// EXPECT_EQ checks names, lines, order and duplicates together.
Sections SectionsOf(const platform::IniFile& ini)
{
    Sections result;
    for (const platform::IniFile::Section& section : ini.Sections())
        result.emplace_back(section.name, section.lines);
    return result;
}

// The rule is printed when a case fails, because the text itself may hold control bytes that say
// little on a terminal.
struct ParseCase {
    const char* rule;
    std::string text;
    Sections expected;
};

TEST(IniFileParse, FollowsTheLineRules)
{
    // Expected lines are the trimmed key and value joined again by "=". In the first case the CR
    // after "c=3" ends that line and the following CR LF ends an empty one, which leaves no entry.
    // In the last case the second mark stays in front of "[S]", so the line does not begin with
    // "[", opens no section and is dropped as text before the first section.
    const ParseCase cases[] = {
        {"CR LF, LF and CR each end a line; CR CR LF holds an empty line",
         "[S]\r\na=1\nb=2\rc=3\r\r\nd=4",
         {{"S", {"a=1", "b=2", "c=3", "d=4"}}}},
        {"blanks and control bytes around lines, names, keys and values are dropped",
         " \t[\t Tavlin \x01]\x1f\r\n\x01 User_Name \t=\t sysdba \x0b\n",
         {{"Tavlin", {"User_Name=sysdba"}}}},
        {"bytes above 0x20 are text, not blanks, even in the upper half",
         "[S]\nPassword=\xA0secret\xA0\n",
         {{"S", {"Password=\xA0secret\xA0"}}}},
        {"comment lines are skipped, also indented ones; a later ';' belongs to the value",
         "[S]\n;comment=1\n  \t; indented=2\nkey=a;b\n",
         {{"S", {"key=a;b"}}}},
        {"the first '=' splits; later ones belong to the value",
         "[S]\nDatabase = host:c:\\x=y = z\n=orphan\n",
         {{"S", {"Database=host:c:\\x=y = z", "=orphan"}}}},
        {"a line without '=' is kept as it stands", "[S]\n  just text  \n", {{"S", {"just text"}}}},
        {"lines before the first section are ignored", "a=1\nloose\n[S]\nb=2", {{"S", {"b=2"}}}},
        {"only a line that both begins with '[' and ends with ']' opens a section",
         "[]\nx=1\n[ Two Words ]\n[not a section\n[Tail] x\n",
         {{"", {"x=1"}}, {"Two Words", {"[not a section", "[Tail] x"}}}},
        {"sections of the same name are all kept, in file order",
         "[A]\na=1\n[a]\na=2\n",
         {{"A", {"a=1"}}, {"a", {"a=2"}}}},
        {"an empty text has no sections", "", {}},
        {"a UTF-8 byte-order mark at the very start is skipped, so the first section is seen",
         "\xEF\xBB\xBF[Tavlin]\r\nDriverName=Interbase\r\n",
         {{"Tavlin", {"DriverName=Interbase"}}}},
        {"a byte-order mark anywhere else is text",
         "[S]\n\xEF\xBB\xBFkey=1\n\xEF\xBB\xBF[T]\n",
         {{"S", {"\xEF\xBB\xBFkey=1", "\xEF\xBB\xBF[T]"}}}},
        {"only one mark is skipped", "\xEF\xBB\xBF\xEF\xBB\xBF[S]\n", {}},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(SectionsOf(platform::IniFile::Parse(c.text)), c.expected) << c.rule;
}

TEST(IniFileLookup, MatchesNamesWithoutRegardToAsciiCaseAndTakesTheLastSection)
{
    // "[Tavlin]" and "[TAVLIN]" are one name to the lookup, and the last one answers alone:
    // DriverName gives "Later", while User_Name, present in the first one only, gives an empty
    // text.
    const platform::IniFile ini = platform::IniFile::Parse("[Tavlin]\nDriverName=Interbase\nUser_Name=sysdba\n"
                                                           "[Other]\nDriverName=X\n"
                                                           "[TAVLIN]\nDriverName=Later\n"
                                                           "[\xE4]\nk=lower\n");
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"tavlin", "drivername", "Later"},  // the later duplicate wins
        {"Tavlin", "User_Name", ""},        // and is not merged with the earlier one
        {"Other", "DRIVERNAME", "X"},
        {"\xE4", "K", "lower"},
        {"\xC4", "k", ""},  // only ASCII letters fold: 0xC4 is not 0xE4's capital here
        {"Missing", "DriverName", ""},
        {"Other", "Missing", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.Value(c.section, c.key), c.expected) << "[" << c.section << "] " << c.key;
    // Value gives the same empty text for a missing section and a missing key; the null pointer
    // from FindSection tells the first of these apart.
    EXPECT_EQ(ini.FindSection("Nowhere"), nullptr);
}

TEST(IniFileLookup, FindKeyValueTakesTheFirstLineWhoseWholeKeyMatches)
{
    // The two spellings of User_Name are duplicates to the lookup. Among lines the first wins
    // ("sysdba"), the reverse of sections, where the last wins.
    const Lines lines = {"User_Name=sysdba", "USER_NAME=second", "Password=", "Database=c:\\x=y", "NoEquals"};
    // Both results are checked because an empty value alone is ambiguous: "Password=" is found and
    // empty, "Missing" is not found and also reads as empty.
    const struct {
        const char* key;
        bool found;
        const char* expected;
    } cases[] = {
        {"user_name", true, "sysdba"}, {"PASSWORD", true, ""},
        {"Database", true, "c:\\x=y"}, {"User", false, ""},  // a prefix of a key is not the key
        {"NoEquals", false, ""},                             // a line without "=" has no key
        {"Database=c:\\x", false, ""},                       // the key ends at the first "="
        {"Missing", false, ""},
    };
    for (const auto& c : cases) {
        // Preset to a text that no case expects, so a failed lookup must clear the output: if it
        // left the value untouched, "left over" would show up in the comparison.
        std::string value = "left over";
        EXPECT_EQ(platform::FindKeyValue(lines, c.key, &value), c.found) << c.key;
        EXPECT_EQ(value, c.expected) << c.key;
    }
}

TEST(IniFileText, CaseFoldingAndTrimmingAreAsciiOnly)
{
    // "@" (0x40) and "`" (0x60) lie just below "A" and "a", as "[" and "{" lie just above "Z" and
    // "z". Folding by the 0x20 bit without an exact check for letters would make these pairs
    // equal.
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } comparisons[] = {
        {"Tavlin", "TAVLIN", true}, {"SqlDialect", "SQLDialect", true},
        {"a", "ab", false},         {"[", "{", false},  // 0x5B and 0x7B differ by the case bit but are not letters
        {"@", "`", false},          {"\xE4", "\xC4", false},
    };
    for (const auto& c : comparisons)
        EXPECT_EQ(platform::EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;

    // 0xA0 and 0xFF are negative where char is signed, so a plain signed comparison with 0x20
    // would trim them as blanks. Blanks inside the text stay, and a text of blanks alone becomes
    // empty.
    const std::pair<std::string_view, std::string_view> trims[] = {
        {"  a b  ", "a b"}, {"\t\r\n\x01x\x1f ", "x"}, {"\xA0x\xFF", "\xA0x\xFF"}, {" \t ", ""}, {"", ""},
    };
    for (const auto& [text, expected] : trims)
        EXPECT_EQ(platform::Trimmed(text), expected);
}

TEST(IniFileRead, ReadsARealFileAndTakesAMissingOneAsEmpty)
{
    TempDirectory folder;
    const std::string path =
        WriteFile(folder.Path(), "dbxconnections.ini", "[Tavlin]\r\nDatabase=/data/POSDATA.FDB\r\n");
    EXPECT_EQ(platform::IniFile::Read(path).Value("Tavlin", "Database"), "/data/POSDATA.FDB");

    const std::string missing[] = {
        (folder.Path() / "absent.ini").string(),
        path + "/under-a-file.ini",  // a path through a file names no file either
        "",                          // never opened: what the system says of it differs
    };
    for (const std::string& absent : missing) {
        EXPECT_TRUE(platform::IniFile::Read(absent).Sections().empty()) << absent;
        EXPECT_FALSE(platform::IniFile::ReadExisting(absent).has_value()) << absent;
    }
}

TEST(IniFileRead, AnExistingPathThatCannotBeReadRaisesEFOpenErrorWithTheFullPath)
{
    TempDirectory folder;
    const std::string separator(1, platform::kPathSeparator);
    const std::string path = folder.MakeFolder("a") + separator + "held.ini";
    const UnopenableFile held(path);
    ExpectOpenFailure([&] { platform::IniFile::Read(path); }, CannotOpenText(path, held.Error()));

    // A name in the system's single-byte text is named with the same bytes.
    const std::string inCafe = folder.MakeFolder("caf\xE9") + separator + "held.ini";
    const UnopenableFile heldInCafe(inCafe);
    ExpectOpenFailure([&] { platform::IniFile::Read(inCafe); }, CannotOpenText(inCafe, heldInCafe.Error()));

    // A relative path is named in full, from the working folder.
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    ExpectOpenFailure([] { platform::IniFile::Read("./caf\xE9/../a/held.ini"); }, CannotOpenText(path, held.Error()));
    ExpectOpenFailure([] { platform::IniFile::Read("caf\xE9/./held.ini"); },
                      CannotOpenText(inCafe, heldInCafe.Error()));
    std::filesystem::current_path(workingFolder);
}

}  // namespace
