#include "cli/CommandHelp.h"

#include "cli/CommandTable.h"
#include "cli/HelpTexts.h"
#include "platform/Text.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace HelpTexts;

constexpr std::size_t kWidth = 79;
// Where the text of a command's line, and of an option's, starts.
constexpr std::size_t kCommandColumn = 13;
constexpr std::size_t kOptionColumn = 25;

// Stands for a blank that must not break a line: inside "[--backup FILE]".
constexpr char kFixedBlank = '\x1f';

// `text` broken into lines of at most kWidth columns at blanks, the first
// line starting after `first` (already written, `column` wide), the others
// indented to `column`.
std::string Wrapped(std::string first, std::size_t column, std::string_view text)
{
    std::string out = std::move(first);
    if (text.empty()) {
        out.erase(out.find_last_not_of(' ') + 1);
        return out + "\n";
    }
    std::size_t at = out.size();
    if (at > column) {
        out.erase(out.find_last_not_of(' ') + 1);
        out += "\n";
        at = 0;
    }
    out.append(column - at, ' ');
    at = column;
    bool lineEmpty = true;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
        if (!lineEmpty && at + 1 + word.size() > kWidth) {
            out += "\n" + std::string(column, ' ');
            at = column;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++at;
        }
        out += word;
        at += word.size();
        lineEmpty = false;
    }
    std::replace(out.begin(), out.end(), kFixedBlank, ' ');
    return out + "\n";
}

std::string Paragraph(std::string_view text, std::size_t indent = 0)
{
    return Wrapped(std::string(indent, ' '), indent, text);
}

std::string OptionName(const OptionRow& option)
{
    std::string name(option.name);
    if (!option.shortName.empty())
        name = std::string(option.shortName) + ", " + name;
    if (!option.value.empty())
        name += " " + std::string(option.value);
    return name;
}

std::string OptionLine(const OptionRow& option)
{
    return Wrapped("  " + OptionName(option) + "  ", kOptionColumn, option.help);
}

// The synopsis after `lead`, its further lines under the command's first
// option.
std::string SynopsisLines(const std::string& lead, const CommandRow& row)
{
    const std::string synopsis = SynopsisText(row, kFixedBlank);
    const std::size_t name = synopsis.find(" " + std::string(CommandName(row.command)));
    const std::size_t column = lead.size() + name + CommandName(row.command).size() + 2;
    const std::size_t rest = std::min(synopsis.size(), column - lead.size());
    return Wrapped(lead + synopsis.substr(0, rest), column, std::string_view(synopsis).substr(rest));
}

std::string CommandEntry(const CommandRow& row)
{
    const std::string name =
        std::string(CommandName(row.command)) + (row.operands.empty() ? "" : " " + std::string(row.operands));
    return Wrapped("  " + name + " ", kCommandColumn, row.help);
}

// The options of one group, those `wanted` picks.
template <typename Wanted>
std::string OptionLines(OptionGroup group, Wanted wanted)
{
    std::string text;
    for (const OptionRow& option : OptionRows()) {
        if (option.group == group && wanted(option))
            text += OptionLine(option);
    }
    return text;
}

// The options under the commands they belong to: "Options of run:", ...
// With `only`, just the sets that hold that command.
std::string CommandOptions(std::optional<Command> only)
{
    std::string text;
    for (const CommandSet commands : CommandOptionSets()) {
        if (only && (commands & CommandBit(*only)) == 0)
            continue;
        text += "\nOptions of " + CommandSetText(commands) + ":\n";
        text += OptionLines(OptionGroup::Command, [&](const OptionRow& row) { return row.commands == commands; });
    }
    return text;
}

std::string ConnectionSection()
{
    return "\n" + Paragraph(kConnectionHeading) +
           OptionLines(OptionGroup::Connection, [](const OptionRow&) { return true; }) + Paragraph(kPassword, 2);
}

std::string FleetSection()
{
    return "\nFleet options:\n" + OptionLines(OptionGroup::Fleet, [](const OptionRow&) { return true; }) +
           Paragraph(PerShopOptionsText(), 2) + Paragraph(kShopPassword, 2);
}

std::string OutputSection()
{
    return "\nOutput:\n" + OptionLines(OptionGroup::Output, [](const OptionRow&) { return true; }) +
           Paragraph(kOutput, 2);
}

std::string ExitCodesSection()
{
    std::string text = "\nExit codes:\n";
    for (const ExitCode& exit : kExitCodes)
        text += Wrapped("  " + std::string(exit.code) + "  ", 5, exit.meaning);
    return text;
}

}  // namespace

std::vector<CommandSet> CommandOptionSets()
{
    std::vector<CommandSet> sets;
    for (const OptionRow& option : OptionRows()) {
        if (option.group == OptionGroup::Command && std::find(sets.begin(), sets.end(), option.commands) == sets.end())
            sets.push_back(option.commands);
    }
    return sets;
}

std::string PerShopOptionsText()
{
    std::vector<std::string> names;
    for (const OptionRow& option : OptionRows()) {
        if (option.fleet == FleetUse::PerShop)
            names.emplace_back(option.name);
    }
    return platform::Enumerated(names) + " go to each shop's command.";
}

std::string SynopsisText(const CommandRow& row, char blank)
{
    std::string head = "emptytrigger-cli ";
    if (row.command == Command::Fleet)
        return head + std::string(CommandName(row.command)) + " " + std::string(row.operands) +
               " --targets FILE [fleet" + blank + "options]";
    if (row.perform)
        head += "[options] ";
    std::string text = head + std::string(CommandName(row.command));
    for (const OptionRow& option : OptionRows()) {
        if (option.group == OptionGroup::Command && (option.commands & CommandBit(row.command)) != 0)
            text +=
                " [" + std::string(option.name) + (option.value.empty() ? "" : blank + std::string(option.value)) + "]";
    }
    return row.operands.empty() ? text : text + " " + std::string(row.operands);
}

std::string UsageText()
{
    std::string text;
    for (const CommandRow& row : CommandRows())
        text += SynopsisLines(text.empty() ? "Usage: " : "       ", row);
    text += "\n" + Paragraph(kAbout) + "\nCommands:\n";
    for (const CommandRow& row : CommandRows())
        text += CommandEntry(row);
    return text + CommandOptions(std::nullopt) + ConnectionSection() + FleetSection() + OutputSection() +
           ExitCodesSection();
}

std::string CommandHelpText(Command command)
{
    const CommandRow& row = RowOf(command);
    std::string text = SynopsisLines("Usage: ", row) + "\n" + Paragraph(row.help);
    if (row.perform)
        text += CommandOptions(command) + ConnectionSection();
    if (command == Command::Fleet)
        text += FleetSection() + "\nOptions handed on to each shop's command:\n" +
                OptionLines(OptionGroup::Command,
                            [](const OptionRow& option) { return option.fleet == FleetUse::PerShop; });
    return text + OutputSection() + ExitCodesSection();
}
