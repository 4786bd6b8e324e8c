/*
 * Takes the ini reader from text in memory to files on disk: the line rules of Parse, lookup by
 * section and key, the ASCII-only text helpers, and then what Read does with real, absent,
 * unreadable, non-regular and oversized files. Several tests walk a table and print the case on
 * failure. Parse results pass through SectionsOf to be compared whole, while refused files go
 * through ExpectOpenFailure with a text spelled out in full. Tests that touch the disk work inside
 * a TempDirectory of their own.
 */
#include "platform/IniFile.h"
#include "platform/Text.h"

#include "platform/Exception.h"
#include "tests/fixtures/SpecialFiles.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/fixtures/WriteFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>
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

    // None of these raises EFOpenError: a path that leads to no file counts as an empty ini,
    // unlike the existing but unreadable paths in the tests further down.
    const std::string missing[] = {
        (folder.Path() / "absent.ini").string(),
        path + "/under-a-file.ini",  // a path through a file names no file either
        "",
    };
    for (const std::string& absent : missing)
        EXPECT_TRUE(platform::IniFile::Read(absent).Sections().empty()) << absent;
}

// The reason comes from strerror, so the expected text follows the wording of the system the test
// runs on.
std::string CannotOpenText(const std::string& fullPath, int error)
{
    return "Cannot open file \"" + fullPath + "\". " + std::strerror(error);
}

// Returning without an exception is recorded as a failure. Just EFOpenError is caught; an
// exception of another type passes through to gtest, which fails the test.
template <typename Action>
void ExpectOpenFailure(Action action, const std::string& expectedText)
{
    try {
        action();
        ADD_FAILURE() << "no EFOpenError, expected: " << expectedText;
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), expectedText);
    }
}

TEST(IniFileRead, AnExistingPathThatCannotBeReadRaisesEFOpenErrorWithTheFullPath)
{
    TempDirectory folder;
    // The loop exists as a folder entry, so it is not a missing file, and links that lead back to
    // themselves cannot be resolved by the superuser either. This test therefore needs no skip,
    // unlike the one on permissions.
    const std::string loop = MakeLinkLoop(folder.Path(), "loop.ini");
    ExpectOpenFailure([&] { platform::IniFile::Read(loop); }, CannotOpenText(loop, ELOOP));

    // A relative path is named in full, from the working folder.
    std::filesystem::create_directory(folder.Path() / "sub");
    // The working folder belongs to the whole process, so it is put back at the end, before the
    // temporary folder is removed and other tests run.
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    // Asked from the system after the change instead of being built from folder.Path(), since the
    // system may report the folder with its symbolic links resolved.
    const std::string fullPath = (std::filesystem::current_path() / "loop.ini").string();
    // The message must name the path without its "." and ".." parts: "./sub/../loop.ini" becomes
    // the working folder plus "/loop.ini". The folder "sub" was made so that the system can walk
    // this path too.
    ExpectOpenFailure([] { platform::IniFile::Read("./sub/../loop.ini"); }, CannotOpenText(fullPath, ELOOP));
    std::filesystem::current_path(workingFolder);
}

// Reading a device would never end (/dev/zero) and opening a pipe would
// wait for a writer that never comes: whatever is not a regular file is
// read as no file, at once, and ReadExisting says there is none.
TEST(IniFileRead, OnlyARegularFileIsRead)
{
    TempDirectory folder;
    std::filesystem::create_directory(folder.Path() / "folder.ini");
    const std::string notFiles[] = {
        (folder.Path() / "folder.ini").string(),
        MakeFifo(folder.Path(), "pipe.ini"),
        MakeSocketFile(folder.Path(), "socket.ini"),
        "/dev/zero",
        "/dev/null",
    };
    for (const std::string& path : notFiles) {
        EXPECT_TRUE(platform::IniFile::Read(path).Sections().empty()) << path;
        // Read returns no sections for an empty file as well, so for /dev/null, which reads as
        // empty, this check is the one that shows it was not taken for a file.
        EXPECT_FALSE(platform::IniFile::ReadExisting(path).has_value()) << path;
    }
    // The counterpart: an empty regular file has no sections either, yet it exists, so
    // ReadExisting returns a value.
    const std::string empty = WriteFile(folder.Path(), "empty.ini", "");
    EXPECT_TRUE(platform::IniFile::ReadExisting(empty).has_value());
}

TEST(IniFileRead, AFileLargerThanTheBoundIsRefused)
{
    TempDirectory folder;
    constexpr std::uintmax_t bound = platform::IniFile::kMaxFileSize;
    // Pinned because the message expected below spells out "16 MiB"; a changed constant has to
    // stop here, not leave a wrong number in the text.
    ASSERT_EQ(bound, 16u * 1024 * 1024);
    // A file of exactly the bound is still read. Its holes read as zero bytes, which are trimmed
    // like blanks, so no section comes out.
    const std::string atBound = MakeSparseFile(folder.Path(), "at-bound.ini", bound);
    EXPECT_TRUE(platform::IniFile::Read(atBound).Sections().empty());

    // One byte more, 16777217 in all, is refused with a fixed reason instead of a strerror text.
    const std::string tooLarge = MakeSparseFile(folder.Path(), "too-large.ini", bound + 1);
    ExpectOpenFailure([&] { platform::IniFile::Read(tooLarge); },
                      "Cannot open file \"" + tooLarge + "\". The file is larger than 16 MiB");
}

TEST(IniFileRead, AFileWithoutReadPermissionRaisesEFOpenError)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    TempDirectory folder;
    const std::string path = WriteFile(folder.Path(), "locked.ini", "[S]\na=1\n");
    // Reading now fails with EACCES, but the file can still be deleted, since that depends on the
    // permissions of its folder.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    ExpectOpenFailure([&] { platform::IniFile::Read(path); }, CannotOpenText(path, EACCES));
}

}  // namespace
