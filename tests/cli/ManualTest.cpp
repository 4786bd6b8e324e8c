// The manual page and the bash completion, both made from the command table,
// as groff and bash read them; and the tree that cmake --install makes, whose
// program finds its driver beside itself through the link on the PATH.
#include "cli/CommandTable.h"
#include "cli/HelpTexts.h"
#include "cli/manual/BashCompletion.h"
#include "cli/manual/ManualPage.h"
#include "tests/fixtures/ConnectionSection.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/IniFiles.h"
#include "tests/fixtures/TempDirectory.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

struct ShellResult {
    // Stays -1 when the shell could not be started or the command was ended by a signal, so a
    // check for 0 fails in both cases.
    int status = -1;
    std::string out;  // stdout and stderr together
};

ShellResult RunShell(const std::string& command)
{
    ShellResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    // Reads up to the end of the output before pclose, which closes the pipe: a command still
    // writing then would be cut short.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.out.append(buffer, got);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256, and
    // WEXITSTATUS makes it 1 again.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Single quotes keep the shell from splitting the path at blanks or expanding a $ in it; the path
// itself must hold no single quote.
std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

TEST(ManualPageTest, ShowsEveryCommandOptionAndExitCodeAsGroffReadsIt)
{
    TempDirectory folder;
    const std::string page = WriteFile(folder.Path(), "emptytrigger-cli.1", ManualPageText("1.2.3"));

    // -ww turns on all of groff's warnings and -z drops the formatted page, so whatever is printed
    // is a complaint. The text is compared rather than the status, since groff can warn and still
    // exit with 0.
    EXPECT_EQ(RunShell("groff -man -ww -z " + Quoted(page)).out, "");
    // The fixed width keeps line breaks independent of the terminal, cat stands in for a pager
    // that would wait for keys, and -l takes a file instead of searching the installed pages.
    const ShellResult rendered = RunShell("MANWIDTH=80 man -P cat -l " + Quoted(page));
    ASSERT_EQ(rendered.status, 0) << rendered.out;
    const std::string& text = rendered.out;

    EXPECT_NE(text.find("EmptyTrigger 1.2.3"), std::string::npos) << text;
    // A line break and seven blanks, the indent of a page's body: the command must begin a line of
    // its own, so a mention within a sentence does not count.
    for (const CommandRow& row : CommandRows())
        EXPECT_NE(text.find("\n       " + std::string(CommandName(row.command))), std::string::npos)
            << CommandName(row.command);
    for (const OptionRow& option : OptionRows()) {
        // Dashes as typed, never a hyphen or a break inside a name.
        const std::string shown =
            std::string(option.name) + (option.value.empty() ? "" : " " + std::string(option.value));
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
    // The bracketed form has to come out in one piece; a line broken between the option and its
    // value would fail here.
    EXPECT_NE(text.find("[--statement-timeout SECONDS]"), std::string::npos) << text;
    // A one-character code and six blanks fill the seven columns of a tagged paragraph's indent,
    // so the meaning must start on the same line as its code.
    for (const HelpTexts::ExitCode& exit : HelpTexts::kExitCodes)
        EXPECT_NE(text.find("\n       " + std::string(exit.code) + "      "), std::string::npos) << exit.code;
}

struct CompletionCase {
    // Also the last part of the test's name, so letters and digits only, and different for each
    // case.
    const char* name;
    const char* line;  // what was typed; a last blank starts a new word
    // In sorted order, as Offered returns them; empty when bash must offer nothing.
    std::vector<std::string> offered;
};

void PrintTo(const CompletionCase& completion, std::ostream* out)
{
    *out << completion.name;
}

// What bash offers after `line`, sorted, in a folder that holds one file
// and one folder.
std::vector<std::string> Offered(const std::string& line)
{
    TempDirectory scripts;
    const std::string completion = WriteFile(scripts.Path(), "completion", BashCompletionText());
    // Separate from `scripts`, or the completion and the asking script would themselves be offered
    // as files.
    TempDirectory folder;
    // Both names begin with b, so completing "b" tells the two kinds of value apart: a file value
    // offers b.sql and backups, a folder value only backups.
    WriteFile(folder.Path(), "b.sql", "");
    std::filesystem::create_directory(folder.Path() / "backups");
    // Words as bash splits them, "=" one of its own.
    std::vector<std::string> words;
    std::istringstream split(line);
    for (std::string word; split >> word;) {
        // --backup=b becomes the three words --backup, = and b. With nothing after the "=", an
        // empty word is left and pushed below, as the one to complete.
        for (std::size_t equals; (equals = word.find('=')) != std::string::npos; word.erase(0, equals + 1)) {
            words.push_back(word.substr(0, equals));
            words.emplace_back("=");
        }
        words.push_back(word);
    }
    // Splitting drops the last blank, so the new word it starts is added here, empty. Without it
    // "fleet " would ask for completions of the word fleet itself.
    if (line.ends_with(' '))
        words.emplace_back();
    // Does by hand what bash does on a Tab: fills COMP_WORDS and COMP_CWORD, calls the completion
    // function and reads COMPREPLY. The word to complete is the last one, so "emptytrigger-cli re"
    // gives two words and index 1. `line` must hold at least the program's name.
    std::string script = "source " + Quoted(completion) + "\nCOMP_WORDS=(";
    for (const std::string& word : words)
        script += " '" + word + "'";
    // With an empty COMPREPLY, printf would still print one blank line, which would be read back
    // as an offered word; the test in front skips it and leaves the exit status 0.
    script += " )\nCOMP_CWORD=" + std::to_string(words.size() - 1) +
              "\n_emptytrigger_cli\n"
              "[[ ${#COMPREPLY[@]} -eq 0 ]] || printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    const std::string ask = WriteFile(scripts.Path(), "ask", script);
    // Run from inside the folder, because file names are completed relative to the current one.
    const ShellResult asked = RunShell("cd " + Quoted(folder.Path()) + " && bash " + Quoted(ask));
    EXPECT_EQ(asked.status, 0) << asked.out;
    std::vector<std::string> offered;
    std::istringstream lines(asked.out);
    for (std::string word; std::getline(lines, word);)
        offered.push_back(word);
    std::sort(offered.begin(), offered.end());
    return offered;
}

class BashCompletionTest : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(BashCompletionTest, OffersWhatTheCommandTakesThere)
{
    EXPECT_EQ(Offered(GetParam().line), GetParam().offered);
}

// Several cases work as pairs: "fleet restore --f" offers --from while "fleet run --f" offers
// nothing, which shows that an option appears only under a command that takes it.
INSTANTIATE_TEST_SUITE_P(
    Lines, BashCompletionTest,
    ::testing::Values(
        CompletionCase{
            "Commands", "emptytrigger-cli ", {"check", "fleet", "help", "plan", "restore", "run", "version"}},
        CompletionCase{"CommandBegun", "emptytrigger-cli re", {"restore"}},
        CompletionCase{"OptionsOfRun", "emptytrigger-cli run --a", {"--allow-unrecoverable", "--atomic"}},
        CompletionCase{"AfterAnOptionsValue", "emptytrigger-cli --connections shops.ini run --no", {"--no-backup"}},
        CompletionCase{
            "AfterAValueGivenWithEquals", "emptytrigger-cli --connections=shops.ini run --no", {"--no-backup"}},
        CompletionCase{"AFileValueAfterEquals", "emptytrigger-cli run --backup=b", {"b.sql", "backups"}},
        CompletionCase{"OptionsOfRestore",
                       "emptytrigger-cli restore --allow-o",
                       {"--allow-other-database", "--allow-other-dialect"}},
        CompletionCase{"NotAnotherCommandsOption", "emptytrigger-cli plan --k", {}},
        CompletionCase{"RestoresOperandIsAFile", "emptytrigger-cli restore ", {"b.sql", "backups"}},
        CompletionCase{"AFileValue", "emptytrigger-cli run --backup b", {"b.sql", "backups"}},
        CompletionCase{"AFolderValue", "emptytrigger-cli fleet run --backup-dir b", {"backups"}},
        CompletionCase{"AValueOfItsOwn", "emptytrigger-cli plan --database ", {}},
        CompletionCase{"ShopCommands", "emptytrigger-cli fleet ", {"check", "plan", "restore", "run"}},
        CompletionCase{"FleetRestoresOwn", "emptytrigger-cli fleet restore --f", {"--from"}},
        CompletionCase{"NotFleetRunsOwn", "emptytrigger-cli fleet run --f", {}},
        CompletionCase{"HelpTakesACommand", "emptytrigger-cli help p", {"plan"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The installed tree: the programs and the driver in one folder, a link to
// each on the PATH, the manual page and the completion where man and bash
// look; the program, started through its link, loads the driver beside it.
TEST(InstallTest, TheInstalledProgramFindsItsDriverBesideItself)
{
    TempDirectory prefix;
    // Installs from the build folder, which must be fully built by then; --prefix sends the tree
    // to the temporary folder in place of the configured location.
    const ShellResult install = RunShell(std::string(CMAKE_COMMAND_PATH) + " --install " + Quoted(BUILD_DIR) +
                                         " --prefix " + Quoted(prefix.Path()));
    ASSERT_EQ(install.status, 0) << install.out;
    for (const char* file : {"bin/emptytrigger-cli", "bin/EmptyTrigger", "libexec/emptytrigger/emptytrigger-cli",
                             "libexec/emptytrigger/EmptyTrigger", "libexec/emptytrigger/libdbexpint.so",
                             "share/man/man1/emptytrigger-cli.1", "share/bash-completion/completions/emptytrigger-cli"})
        EXPECT_TRUE(std::filesystem::exists(prefix.Path() / file)) << file;
    // exists() above follows links and would accept a plain copy as well, so the link is checked
    // on its own.
    EXPECT_TRUE(std::filesystem::is_symlink(prefix.Path() / "bin/emptytrigger-cli"));

    TestDatabase database;
    const IniFiles files(ConnectionSection(database.Path()).Text(), DriverSection());
    // Started by its path in bin, where no driver is expected: libdbexpint.so lies in
    // libexec/emptytrigger, next to the file the link leads to.
    const ShellResult plan = RunShell(Quoted(prefix.Path() / "bin/emptytrigger-cli") + " plan");

    EXPECT_EQ(plan.status, 0) << plan.out;
    // These counts come from the database, so they show that the driver was loaded and a
    // connection made, not merely that the program started.
    EXPECT_NE(plan.out.find("108 entries, 108 present, 108 would drop."), std::string::npos) << plan.out;
}

}  // namespace
