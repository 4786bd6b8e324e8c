#include "cli/manual/ManualPage.h"

#include "cli/CommandHelp.h"
#include "cli/CommandTable.h"
#include "cli/HelpTexts.h"

namespace {

// Stands for a blank that must not break a line: inside "[--backup FILE]".
constexpr char kFixedBlank = '\x1f';

// Text as roff reads it literally: a backslash is the escape character, a
// hyphen is typeset as one (an option's dashes must stay minus signs, for
// copying from the page), and a line that starts with a dot or a quote
// would be a request.
std::string Roff(std::string_view text)
{
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else if (c == kFixedBlank)
            out += "\\ ";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

std::string Paragraph(std::string_view text)
{
    return ".PP\n" + Roff(text) + "\n";
}

// ".TP" with the option's names in bold and its value in italics.
std::string OptionItem(const OptionRow& option)
{
    std::string head = ".TP\n";
    if (!option.shortName.empty())
        head += "\\fB" + Roff(option.shortName) + "\\fR, ";
    head += "\\fB" + Roff(option.name) + "\\fR";
    if (!option.value.empty())
        head += " \\fI" + Roff(option.value) + "\\fR";
    return head + "\n" + Roff(option.help) + "\n";
}

template <typename Wanted>
std::string OptionItems(OptionGroup group, Wanted wanted)
{
    std::string text;
    for (const OptionRow& option : OptionRows()) {
        if (option.group == group && wanted(option))
            text += OptionItem(option);
    }
    return text;
}

std::string Synopsis()
{
    constexpr std::string_view kProgram = "emptytrigger-cli ";
    std::string text = ".SH SYNOPSIS\n";
    for (const CommandRow& row : CommandRows())
        text += ".PP\n.B emptytrigger\\-cli\n" + Roff(SynopsisText(row, kFixedBlank).substr(kProgram.size())) + "\n";
    return text;
}

std::string Commands()
{
    std::string text = ".SH COMMANDS\n";
    for (const CommandRow& row : CommandRows()) {
        text += ".TP\n\\fB" + Roff(CommandName(row.command)) + "\\fR";
        if (!row.operands.empty())
            text += " \\fI" + Roff(row.operands) + "\\fR";
        text += "\n" + Roff(row.help) + "\n";
    }
    return text;
}

std::string Options()
{
    using namespace HelpTexts;
    std::string text = ".SH OPTIONS\n";
    for (const CommandSet commands : CommandOptionSets())
        text += ".SS Options of " + Roff(CommandSetText(commands)) + "\n" +
                OptionItems(OptionGroup::Command, [&](const OptionRow& row) { return row.commands == commands; });
    text += ".SS Connection\n" + Paragraph(kConnectionHeading) +
            OptionItems(OptionGroup::Connection, [](const OptionRow&) { return true; }) + Paragraph(kPassword);
    text += ".SS Fleet options\n" + OptionItems(OptionGroup::Fleet, [](const OptionRow&) { return true; }) +
            Paragraph(PerShopOptionsText()) + Paragraph(kShopPassword);
    text +=
        ".SS Output\n" + OptionItems(OptionGroup::Output, [](const OptionRow&) { return true; }) + Paragraph(kOutput);
    return text;
}

std::string ExitStatus()
{
    std::string text = ".SH EXIT STATUS\n";
    for (const HelpTexts::ExitCode& exit : HelpTexts::kExitCodes)
        text += ".TP\n.B " + Roff(exit.code) + "\n" + Roff(exit.meaning) + "\n";
    return text;
}

}  // namespace

std::string ManualPageText(std::string_view version)
{
    // No hyphenation: an option's name broken at its dashes could not be
    // told from the name.
    return ".TH EMPTYTRIGGER\\-CLI 1 \"\" \"EmptyTrigger " + Roff(version) + "\" \"User Commands\"\n.nh\n" +
           ".SH NAME\n"
           "emptytrigger\\-cli \\- remove the built\\-in list of Tavlin triggers, with a look ahead, a backup and a "
           "way back\n" +
           Synopsis() + ".SH DESCRIPTION\n" + Roff(HelpTexts::kAbout) + "\n" + Commands() + Options() + ExitStatus() +
           ".SH SEE ALSO\n"
           ".BR isql\\-fb (1),\n"
           ".BR gbak (1)\n";
}
