// The command line as its table makes it: each command's help, the rules of
// which option goes where, the near misses, the version, and the
// technicians' documentation kept to the table's options.
#include "cli/CommandTable.h"
#include "tests/cli/CliProcess.h"
#include "tests/fixtures/FileContents.h"
#include "tests/fixtures/TempDirectory.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

namespace {

std::string Name(std::string_view name)
{
    return std::string(name);
}

// A command's help shows its own options; fleet's shows those it hands on
// to each shop's command.
bool HelpShows(const CommandRow& row, const OptionRow& option)
{
    if (row.command == Command::Fleet)
        return option.fleet == FleetUse::PerShop;
    return option.group == OptionGroup::Command && (option.commands & CommandBit(row.command)) != 0;
}

// `help COMMAND` and `COMMAND --help` print the same help, which names the
// command's own options and no other command's.
TEST(CommandHelpTest, EachCommandHasItsOwnHelp)
{
    TempDirectory folder;
    for (const CommandRow& row : CommandRows()) {
        const std::string name = Name(CommandName(row.command));
        SCOPED_TRACE(name);
        const CliResult asked = RunCli({"help", name}, folder.Path());
        const CliResult flag = RunCli({name, "--help"}, folder.Path());

        EXPECT_EQ(asked.exitCode, 0);
        EXPECT_EQ(asked.err, "");
        EXPECT_EQ(flag.out, asked.out);
        EXPECT_TRUE(asked.out.starts_with("Usage: emptytrigger-cli ")) << asked.out;
        EXPECT_NE(asked.out.find(" " + name), std::string::npos) << asked.out;
        for (const OptionRow& option : OptionRows()) {
            if (option.group != OptionGroup::Command)
                continue;
            // A name too long for its column has its description on the next line.
            const std::string shown = "  " + Name(option.name);
            const bool listed =
                asked.out.find(shown + " ") != std::string::npos || asked.out.find(shown + "\n") != std::string::npos;
            EXPECT_EQ(listed, HelpShows(row, option)) << option.name << "\n" << asked.out;
        }
    }
}

TEST(CommandHelpTest, TheUsageShowsEveryOptionAndEveryCommand)
{
    TempDirectory folder;
    const CliResult usage = RunCli({"help"}, folder.Path());

    EXPECT_EQ(usage.exitCode, 0);
    EXPECT_EQ(RunCli({"--help"}, folder.Path()).out, usage.out);
    for (const OptionRow& option : OptionRows())
        EXPECT_NE(usage.out.find(Name(option.name)), std::string::npos) << option.name;
    for (const CommandRow& row : CommandRows())
        EXPECT_NE(usage.out.find("\n  " + Name(CommandName(row.command))), std::string::npos)
            << CommandName(row.command);
    // No line of the usage runs past a terminal's 80 columns.
    std::size_t start = 0;
    for (std::size_t end = usage.out.find('\n'); end != std::string::npos; end = usage.out.find('\n', start)) {
        EXPECT_LE(end - start, 79u) << usage.out.substr(start, end - start);
        EXPECT_NE(usage.out[end - (end > start ? 1 : 0)], ' ') << usage.out.substr(start, end - start);
        start = end + 1;
    }
}

struct RefusedLine {
    std::vector<std::string> arguments;
    std::string complaint;
};

// What the table makes of lines it cannot take: the fleet's rules, where an
// option belongs, and the name meant where one was mistyped.
TEST(CommandLineTest, RefusalsSayWhereAnOptionBelongsAndWhatWasMeant)
{
    const RefusedLine cases[] = {
        {{"plna"}, "Unknown command plna: plan, run, restore, check or fleet. Did you mean plan?"},
        {{"drop"}, "Unknown command drop: plan, run, restore, check or fleet.\n"},
        {{"run", "--no-bakup"}, "Unknown option --no-bakup. Did you mean --no-backup?"},
        {{"help", "rn"}, "Unknown command rn: plan, run, restore, check or fleet. Did you mean run?"},
        {{"plan", "--backup-dir", "x"}, "The option --backup-dir belongs to fleet run."},
        {{"fleet", "plan", "--targets", "t.ini", "--backup-dir", "x"}, "The option --backup-dir belongs to fleet run."},
        {{"fleet", "run", "--targets", "t.ini", "--backup", "x"}, "The option --backup belongs to run."},
        {{"fleet", "check", "--targets", "t.ini", "--atomic"}, "The option --atomic belongs to run and fleet."},
        {{"restore", "--atomic", "b.sql"}, "The option --atomic belongs to run and fleet."},
        {{"plan", "--statement-timeout", "5"}, "The option --statement-timeout belongs to run, restore and fleet."},
        {{"run", "--targets", "t.ini"}, "The option --targets belongs to fleet."},
        {{"fleet", "version", "--targets", "t.ini"},
         "fleet takes the command to run for each shop: plan, run, restore or check."},
        {{"fleet", "run", "--targets", "t.ini", "--from", "fleet.jsonl"},
         "The option --from belongs to fleet restore."},
        {{"fleet", "restore", "--targets", "t.ini", "--atomic"}, "The option --atomic belongs to run and fleet."},
    };
    TempDirectory folder;
    for (const RefusedLine& line : cases) {
        const CliResult result = RunCli(line.arguments, folder.Path());
        EXPECT_EQ(result.exitCode, 2) << line.complaint;
        EXPECT_TRUE(result.err.starts_with(line.complaint)) << result.err;
    }
}

TEST(CommandLineTest, TheVersionNamesTheBuild)
{
    TempDirectory folder;
    const CliResult version = RunCli({"--version"}, folder.Path());

    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("emptytrigger-cli [0-9]+\\.[0-9]+\\.[0-9]+ \\(commit "
                                                         "([0-9a-f]{8,}(-dirty)?|unknown)\\)\n")))
        << version.out;
    EXPECT_EQ(RunCli({"-V"}, folder.Path()).out, version.out);
    EXPECT_EQ(RunCli({"version"}, folder.Path()).out, version.out);
    EXPECT_EQ(RunCli({"run", "--atomic", "--version"}, folder.Path()).out, version.out);
}

// The technicians' documentation names every option of the table, and no
// option the program does not have.
TEST(CommandLineTest, TheDocumentationNamesExactlyTheTablesOptions)
{
    std::istringstream text(ReadText(EMPTYTRIGGER_SOURCE_DIR "/docs/cli.md"));
    std::set<std::string> documented;
    const std::regex option("(^|[^-a-z])(--[a-z][a-z-]*[a-z])");
    for (std::string line; std::getline(text, line);) {
        // The build tool's own options are not the program's.
        if (line.find("cmake ") != std::string::npos)
            continue;
        for (auto match = std::sregex_iterator(line.begin(), line.end(), option); match != std::sregex_iterator();
             ++match)
            documented.insert((*match)[2]);
    }
    // Named only to say that it is refused.
    documented.erase("--password");

    std::set<std::string> table;
    for (const OptionRow& row : OptionRows())
        table.insert(Name(row.name));
    EXPECT_EQ(documented, table);
}

}  // namespace
