#include "cli/CommandLineParser.h"

#include "cli/CliErrors.h"
#include "cli/CommandTable.h"
#include "platform/Text.h"

#include <algorithm>
#include <string_view>

namespace {

[[noreturn]] void Refuse(const std::string& text)
{
    throw EUsageError(text);
}

// " Did you mean --backup?", where a name is close to what was typed.
std::string DidYouMean(const std::optional<std::string_view>& closest)
{
    return closest ? " Did you mean " + std::string(*closest) + "?" : std::string();
}

// "plan, run, restore, check or fleet": the commands with `wanted`.
template <typename Wanted>
std::string CommandChoice(Wanted wanted)
{
    std::vector<std::string> names;
    for (const CommandRow& row : CommandRows()) {
        if (wanted(row))
            names.emplace_back(CommandName(row.command));
    }
    return platform::Enumerated(names, " or ");
}

// The commands a technician starts a piece of work with.
std::string WorkCommands()
{
    return CommandChoice([](const CommandRow& row) { return row.perform || row.command == Command::Fleet; });
}

std::string ShopCommands()
{
    return CommandChoice([](const CommandRow& row) { return row.PerShop(); });
}

// An argument that names an option, with the value written after "=".
struct OptionWord {
    std::string name;
    std::optional<std::string> inlineValue;
};

std::optional<OptionWord> AsOption(const std::string& argument)
{
    if (!argument.starts_with("-") || argument == "-")
        return std::nullopt;
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos)
        return OptionWord{argument, std::nullopt};
    return OptionWord{argument.substr(0, equals), argument.substr(equals + 1)};
}

// The arguments taken apart: the words (command and operands) in order, and
// each option given with its value.
struct Arguments {
    std::vector<std::string> words;
    std::vector<std::pair<const OptionRow*, std::string>> options;
};

Arguments TakeApart(const std::vector<std::string>& arguments)
{
    Arguments taken;
    for (std::size_t next = 0; next < arguments.size();) {
        const std::string& argument = arguments[next++];
        const std::optional<OptionWord> word = AsOption(argument);
        if (!word) {
            taken.words.push_back(argument);
            continue;
        }
        if (word->name == "--password")
            Refuse("A password is never taken from the command line: it comes from the connection definition's "
                   "Password, from the environment variable EMPTYTRIGGER_PASSWORD, or from the file that "
                   "--password-file names.");
        const OptionRow* option = OptionNamed(word->name);
        if (!option)
            Refuse("Unknown option " + word->name + "." + DidYouMean(ClosestOption(word->name)));
        if (option->value.empty()) {
            if (word->inlineValue)
                Refuse("The option " + word->name + " takes no value.");
            taken.options.emplace_back(option, std::string());
            continue;
        }
        std::string value = word->inlineValue ? *word->inlineValue : next < arguments.size() ? arguments[next++] : "";
        if (value.empty())
            Refuse("The option " + word->name + " needs a value.");
        taken.options.emplace_back(option, std::move(value));
    }
    return taken;
}

const CommandRow& CommandOf(const std::string& word)
{
    const CommandRow* row = CommandNamed(word);
    if (!row)
        Refuse("Unknown command " + word + ": " + WorkCommands() + "." + DidYouMean(ClosestCommand(word)));
    return *row;
}

// help COMMAND, COMMAND --help, --help: the command whose help is asked for,
// if any. Whatever else the line holds does not matter then.
std::optional<CommandLine> HelpLine(const std::vector<std::string>& arguments)
{
    const bool asked = std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument == "--help" || argument == "-h";
    });
    std::vector<std::string> words;
    for (const std::string& argument : arguments) {
        if (!AsOption(argument))
            words.push_back(argument);
    }
    const bool helpWord = !words.empty() && words.front() == CommandName(Command::Help);
    if (!asked && !helpWord)
        return std::nullopt;
    CommandLine line;
    line.command = Command::Help;
    // After `help`, a name that is no command is refused; before --help,
    // whatever the first word is (an option's value, say), the usage serves.
    const std::size_t topic = helpWord ? 1 : 0;
    if (topic < words.size() && (helpWord || CommandNamed(words[topic])))
        line.helpTopic = CommandOf(words[topic]).command;
    else if (helpWord && asked)
        line.helpTopic = Command::Help;
    return line;
}

// fleet's first operand: the command each shop runs.
Command ShopCommandOf(std::vector<std::string>& operands)
{
    const CommandRow* each = operands.empty() ? nullptr : CommandNamed(operands.front());
    if (!each || !each->PerShop())
        Refuse("fleet takes the command to run for each shop: " + ShopCommands() + ".");
    operands.erase(operands.begin());
    return each->command;
}

// What holds between options, and the operands each command takes.
void CheckTogether(CommandLine& line, const std::vector<std::string>& operands)
{
    if (line.backupFile && line.noBackup)
        Refuse("--backup and --no-backup exclude each other.");
    if (line.backupFolder && line.noBackup)
        Refuse("--backup-dir and --no-backup exclude each other.");
    if (line.command == Command::Fleet && line.targetsFile.empty())
        Refuse("fleet needs --targets FILE: the file whose sections are the shops.");
    if (line.command == Command::Restore) {
        if (operands.size() != 1)
            Refuse("restore takes one backup file.");
        line.restoreFile = operands.front();
    } else if (!operands.empty()) {
        Refuse("Unexpected argument " + operands.front() + ".");
    }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    if (std::optional<CommandLine> help = HelpLine(arguments))
        return *help;
    const Arguments taken = TakeApart(arguments);
    CommandLine line;
    const OptionRow* version = OptionNamed("--version");
    if (std::any_of(taken.options.begin(), taken.options.end(),
                    [&](const auto& given) { return given.first == version; })) {
        line.command = Command::Version;
        return line;
    }
    if (taken.words.empty())
        Refuse("No command given: " + WorkCommands() + ".");
    line.command = CommandOf(taken.words.front()).command;
    std::vector<std::string> operands(taken.words.begin() + 1, taken.words.end());
    if (line.command == Command::Fleet)
        line.fleetCommand = ShopCommandOf(operands);
    for (const auto& [option, value] : taken.options) {
        if (!OptionBelongs(*option, line.command, line.fleetCommand))
            Refuse(std::string("The option ") + std::string(option->name) + " belongs to " +
                   WhereOptionBelongs(*option) + ".");
        option->apply(line, value);
    }
    CheckTogether(line, operands);
    return line;
}
