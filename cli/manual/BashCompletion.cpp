#include "cli/manual/BashCompletion.h"

#include "cli/CommandTable.h"

#include <vector>

namespace {

std::string Joined(const std::vector<std::string_view>& words, std::string_view between = " ")
{
    std::string text;
    for (const std::string_view word : words)
        text += (text.empty() ? "" : std::string(between)) + std::string(word);
    return text;
}

template <typename Wanted>
std::string OptionNames(Wanted wanted)
{
    std::vector<std::string_view> names;
    for (const OptionRow& option : OptionRows()) {
        if (!wanted(option))
            continue;
        if (!option.shortName.empty())
            names.push_back(option.shortName);
        names.push_back(option.name);
    }
    return Joined(names);
}

template <typename Wanted>
std::string CommandNames(Wanted wanted)
{
    std::vector<std::string_view> names;
    for (const CommandRow& row : CommandRows()) {
        if (wanted(row))
            names.push_back(CommandName(row.command));
    }
    return Joined(names);
}

// The bash pattern of the options whose value is of `kind` ("FILE"), or of
// every option with a value where `kind` is empty.
std::string ValuePattern(std::string_view kind)
{
    std::vector<std::string_view> names;
    for (const OptionRow& option : OptionRows()) {
        if (!option.value.empty() && (kind.empty() || option.value == kind))
            names.push_back(option.name);
    }
    return Joined(names, "|");
}

// One branch of the case on "command|shop command".
std::string Branch(const std::string& context, const std::string& options, const std::string& words, bool files)
{
    return "    \"" + context + "\") options=\"" + options + "\"; words=\"" + words + "\"" +
           (files ? "; files=1" : "") + " ;;\n";
}

std::string Branches()
{
    const auto anywhere = [](const OptionRow& option) {
        return option.group == OptionGroup::Connection || option.group == OptionGroup::Output;
    };
    std::string text = Branch("|", OptionNames(anywhere), CommandNames([](const CommandRow&) { return true; }), false);
    for (const CommandRow& row : CommandRows()) {
        const Command command = row.command;
        const std::string name(CommandName(command));
        if (command == Command::Fleet) {
            text += Branch(name + "|", OptionNames([](const OptionRow& option) {
                               return option.fleet == FleetUse::Own && option.fleetCommands == 0;
                           }),
                           CommandNames([](const CommandRow& shop) { return shop.PerShop(); }), false);
            for (const CommandRow& shop : CommandRows()) {
                if (shop.PerShop())
                    text += Branch(name + "|" + std::string(CommandName(shop.command)),
                                   OptionNames([&](const OptionRow& option) {
                                       return OptionBelongs(option, Command::Fleet, shop.command);
                                   }),
                                   "", false);
            }
            continue;
        }
        const bool commandOperand = command == Command::Help;
        text += Branch(name + "|",
                       OptionNames([&](const OptionRow& option) { return OptionBelongs(option, command, command); }),
                       commandOperand ? CommandNames([](const CommandRow&) { return true; }) : "",
                       row.operands.find("FILE") != std::string_view::npos);
    }
    return text;
}

}  // namespace

std::string BashCompletionText()
{
    // bash splits "--drivers=FILE" into three words, "=" the middle one.
    return "# bash completion for emptytrigger-cli, made from its command table.\n"
           "_emptytrigger_cli()\n"
           "{\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} option=${COMP_WORDS[COMP_CWORD - 1]}\n"
           "    local command='' shop='' i options words files=''\n"
           "    [[ $option == = ]] && option=${COMP_WORDS[COMP_CWORD - 2]}\n"
           "    # The command and fleet's shop command: the words that are neither an\n"
           "    # option nor an option's value.\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        case ${COMP_WORDS[i]} in\n"
           "        " +
           ValuePattern("") +
           ")\n"
           "            [[ ${COMP_WORDS[i + 1]} == = ]] && i=$((i + 1))\n"
           "            i=$((i + 1))\n"
           "            ;;\n"
           "        -*) ;;\n"
           "        *)\n"
           "            if [[ -z $command ]]; then\n"
           "                command=${COMP_WORDS[i]}\n"
           "            elif [[ $command == fleet && -z $shop ]]; then\n"
           "                shop=${COMP_WORDS[i]}\n"
           "            fi\n"
           "            ;;\n"
           "        esac\n"
           "    done\n"
           "    case $option in\n"
           "    " +
           ValuePattern("FILE") +
           ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
           "    " +
           ValuePattern("DIR") +
           ") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
           "    " +
           ValuePattern("") +
           ") COMPREPLY=(); return ;;\n"
           "    esac\n"
           "    case \"$command|$shop\" in\n" +
           Branches() +
           "    *) return ;;\n"
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "    else\n"
           "        COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
           "        [[ -n $files ]] && COMPREPLY+=($(compgen -f -- \"$cur\"))\n"
           "    fi\n"
           "}\n"
           "complete -o filenames -F _emptytrigger_cli emptytrigger-cli\n";
}
