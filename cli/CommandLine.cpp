#include "cli/CommandLine.h"

#include "cli/CliErrors.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

namespace {

[[noreturn]] void Refuse(const std::string& text)
{
    throw EUsageError(text);
}

// Walks the arguments; an option's value is the next argument or follows "=".
class Arguments {
public:
    // Keeps a reference, so the list has to outlive this object.
    explicit Arguments(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    bool Done() const { return next_ == arguments_.size(); }
    // Has no bounds check: ask Done() first.
    std::string Take() { return arguments_[next_++]; }

    std::string ValueOf(const std::string& option, const std::optional<std::string>& inline_)
    {
        std::string value;
        if (inline_)
            value = *inline_;
        else if (!Done())
            value = Take();
        if (value.empty())
            Refuse("The option " + option + " needs a value.");
        return value;
    }

private:
    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
};

// A whole number from `lowest` to `highest`, written in decimal digits alone.
int NumberOf(const std::string& option, const std::string& text, int lowest, int highest)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        Refuse("The option " + option + " takes a whole number from " + std::to_string(lowest) + " to " +
               std::to_string(highest) + ", not " + text + ".");
    return value;
}

std::vector<std::string> SplitAtCommas(const std::string& option, const std::string& text)
{
    std::vector<std::string> names;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        if (name.empty())
            Refuse("The option " + option + " takes section names separated by commas.");
        names.emplace_back(name);
        if (comma == std::string_view::npos)
            return names;
        rest.remove_prefix(comma + 1);
    }
}

// An option: its name, whether it takes a value, the commands it belongs to
// (for fleet, the command run for each shop counts too) and what it sets.
struct Option {
    const char* name;
    bool takesValue;
    std::vector<Command> commands;
    const char* belongsTo;  // for the complaint when given to another command
    std::function<void(CommandLine&, const std::string&)> apply;
};

const std::vector<Option>& Options()
{
    using C = Command;
    static const std::vector<Option> options = {
        {"--json", false, {}, nullptr, [](CommandLine& line, const std::string&) { line.json = true; }},
        {"--connections",
         true,
         {C::Plan, C::Run, C::Restore, C::Check},
         "plan, run, restore and check",
         [](CommandLine& line, const std::string& value) { line.connectionsFile = value; }},
        {"--drivers", true, {}, nullptr, [](CommandLine& line, const std::string& value) { line.driversFile = value; }},
        {"--connection",
         true,
         {C::Plan, C::Run, C::Restore, C::Check},
         "plan, run, restore and check",
         [](CommandLine& line, const std::string& value) { line.connectionName = value; }},
        {"--database",
         true,
         {C::Plan, C::Run, C::Restore, C::Check},
         "plan, run, restore and check",
         [](CommandLine& line, const std::string& value) { line.database = value; }},
        {"--backup",
         true,
         {C::Run},
         "run",
         [](CommandLine& line, const std::string& value) { line.backupFile = value; }},
        {"--no-backup", false, {C::Run}, "run", [](CommandLine& line, const std::string&) { line.noBackup = true; }},
        {"--allow-unrecoverable",
         false,
         {C::Run},
         "run",
         [](CommandLine& line, const std::string&) { line.allowUnrecoverable = true; }},
        {"--atomic", false, {C::Run}, "run", [](CommandLine& line, const std::string&) { line.atomic = true; }},
        {"--allow-unlisted",
         false,
         {C::Restore},
         "restore",
         [](CommandLine& line, const std::string&) { line.allowUnlisted = true; }},
        {"--split-multi-event",
         false,
         {C::Run, C::Restore},
         "run and restore",
         [](CommandLine& line, const std::string&) { line.splitMultiEvent = true; }},
        {"--statement-timeout",
         true,
         {C::Run, C::Restore},
         "run, restore and fleet",
         [](CommandLine& line, const std::string& value) {
             line.statementTimeoutSeconds = NumberOf("--statement-timeout", value, 1, 86400);
         }},
        {"--targets",
         true,
         {C::Fleet},
         "fleet",
         [](CommandLine& line, const std::string& value) { line.targetsFile = value; }},
        {"--only",
         true,
         {C::Fleet},
         "fleet",
         [](CommandLine& line, const std::string& value) { line.only = SplitAtCommas("--only", value); }},
        {"--parallel",
         true,
         {C::Fleet},
         "fleet",
         [](CommandLine& line, const std::string& value) { line.parallel = NumberOf("--parallel", value, 1, 64); }},
        {"--backup-dir",
         true,
         {C::Fleet},
         "fleet run",
         [](CommandLine& line, const std::string& value) { line.backupFolder = value; }},
        {"--report",
         true,
         {C::Fleet},
         "fleet",
         [](CommandLine& line, const std::string& value) { line.reportFile = value; }},
        {"--resume",
         true,
         {C::Fleet},
         "fleet",
         [](CommandLine& line, const std::string& value) { line.resumeFile = value; }},
        {"--shop-timeout",
         true,
         {C::Fleet},
         "fleet",
         [](CommandLine& line, const std::string& value) {
             line.shopTimeoutSeconds = NumberOf("--shop-timeout", value, 1, 86400);
         }},
    };
    return options;
}

std::optional<Command> CommandNamed(const std::string& name)
{
    for (const Command command : {Command::Plan, Command::Run, Command::Restore, Command::Check, Command::Fleet}) {
        if (CommandName(command) == name)
            return command;
    }
    return std::nullopt;
}

// Whether `option` belongs to what the line asks for: the command itself,
// or for fleet the fleet's own options and those of the command each shop
// runs.
bool Belongs(const Option& option, const CommandLine& line)
{
    auto has = [&](Command command) {
        return std::find(option.commands.begin(), option.commands.end(), command) != option.commands.end();
    };
    if (option.commands.empty())
        return true;
    if (line.command != Command::Fleet)
        return has(line.command);
    if (has(Command::Fleet))
        return std::string_view(option.name) != "--backup-dir" || line.fleetCommand == Command::Run;
    // Of the single commands' options, a fleet takes those that shape each
    // shop's run; the connection of each shop is its section.
    const std::string_view name = option.name;
    return name == "--no-backup" || name == "--allow-unrecoverable" || name == "--atomic" ||
                   name == "--split-multi-event" || name == "--statement-timeout"
               ? has(line.fleetCommand)
               : false;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    std::vector<std::string> words;
    std::vector<std::pair<const Option*, std::string>> given;
    Arguments args(arguments);
    while (!args.Done()) {
        const std::string argument = args.Take();
        if (!argument.starts_with("-") || argument == "-") {
            words.push_back(argument);
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const std::optional<std::string> inlineValue =
            equals == std::string::npos ? std::nullopt : std::optional<std::string>(argument.substr(equals + 1));
        if (name == "--help" || name == "-h") {
            line.command = Command::Help;
            return line;
        }
        if (name == "--password")
            Refuse("A password is never taken from the command line: it comes from the connection definition's "
                   "Password, or from the environment variable EMPTYTRIGGER_PASSWORD.");
        const auto option = std::find_if(Options().begin(), Options().end(),
                                         [&](const Option& candidate) { return candidate.name == name; });
        if (option == Options().end())
            Refuse("Unknown option " + name + ".");
        if (!option->takesValue && inlineValue)
            Refuse("The option " + name + " takes no value.");
        given.emplace_back(&*option, option->takesValue ? args.ValueOf(name, inlineValue) : std::string());
    }

    if (words.empty())
        Refuse("No command given: plan, run, restore, check or fleet.");
    const std::optional<Command> command = CommandNamed(words.front());
    if (!command)
        Refuse("Unknown command " + words.front() + ": plan, run, restore, check or fleet.");
    line.command = *command;
    std::vector<std::string> operands(words.begin() + 1, words.end());
    if (line.command == Command::Fleet) {
        const std::optional<Command> each = operands.empty() ? std::nullopt : CommandNamed(operands.front());
        if (!each || (*each != Command::Plan && *each != Command::Run && *each != Command::Check))
            Refuse("fleet takes the command to run for each shop: plan, run or check.");
        line.fleetCommand = *each;
        operands.erase(operands.begin());
    }

    for (const auto& [option, value] : given) {
        if (!Belongs(*option, line))
            Refuse(std::string("The option ") + option->name + " belongs to " + option->belongsTo + ".");
        option->apply(line, value);
    }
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
    return line;
}

std::string_view CommandName(Command command)
{
    switch (command) {
    case Command::Plan:
        return "plan";
    case Command::Run:
        return "run";
    case Command::Restore:
        return "restore";
    case Command::Check:
        return "check";
    case Command::Fleet:
        return "fleet";
    case Command::Help:
        return "help";
    }
    return "";
}
std::string UsageText()
{
    return R"(Usage: emptytrigger-cli [options] plan
       emptytrigger-cli [options] run [--backup FILE | --no-backup] [--atomic] [--allow-unrecoverable]
                                      [--split-multi-event]
       emptytrigger-cli [options] restore [--allow-unlisted] [--split-multi-event] FILE
       emptytrigger-cli [options] check
       emptytrigger-cli fleet plan|run|check --targets FILE [fleet options]

The command-line companion of EmptyTrigger: it removes the same built-in list
of 108 triggers (on 43 tables) from a Tavlin shop database, over the same
connection and with the same statements as the EmptyTrigger window, and adds a
look ahead, a way back, a diagnosis and a run over a whole chain of shops.

Commands:
  plan       Probe every listed trigger and show, in list order, which are
             present and would be dropped and which are absent. Changes
             nothing: every statement runs in a read-only transaction.
  run        Drop every listed trigger that is present, in list order, and
             stop at the first failure, as the window does. First writes each
             trigger's definition to a backup file and makes it durable before
             the trigger's drop is sent.
  restore FILE
             Create the triggers of a backup file again, each in a transaction
             of its own; those already present are skipped. After a failure,
             remove its cause and restore again to finish.
  check      Say why a run will or will not work on this machine: the
             definition files, the driver and client libraries, the database,
             the other attachments, the listed triggers present, the backup
             folder. One line each, marked ok, warn or fail. Changes nothing.
  fleet plan|run|check
             The command for every shop of a targets file (a connection
             definitions file with one section per shop), several at a time.

Options of run:
  --backup FILE          Write the backup to FILE, which must not exist yet.
                         Default: a new file <database>-<UTC time>.sql in the
                         current folder. An existing file is never overwritten.
  --no-backup            Write no backup.
  --atomic               All or nothing, and few round trips: one statement
                         reads the present triggers, the whole backup is
                         written, then every drop goes in one transaction,
                         committed once. Any failure rolls all of it back.
  --allow-unrecoverable  Drop a trigger that cannot be backed up (its source
                         text is not stored) instead of stopping before it.

Options of restore:
  --allow-unlisted       Also create entries that name a trigger this tool
                         never removes, or that stand out of the list's order.

Options of run and restore:
  --split-multi-event    Where the server has no triggers on several events
                         (InterBase, Firebird 1.0), a trigger that fires on
                         several is dropped (run) and created again as one
                         trigger per event (restore): the first keeps its
                         name, the others get "_" and the event's initial
                         (NAME_U). Without it, run refuses before its first
                         drop, and restore before its first create.

Options of run, restore and fleet:
  --statement-timeout SECONDS
                         Cancel a statement that takes longer (default 120),
                         where the client library can cancel (Firebird 2.5
                         and later); the command then ends with exit code 1.

Connection (by default the window's: the connection definition "Tavlin" from
the connection definitions file, the driver from the driver definitions file,
both found through the registry values or beside the program):
  --connections FILE     Use FILE as the connection definitions file.
  --drivers FILE         Use FILE as the driver definitions file.
  --connection NAME      Use the connection definition NAME.
  --database DB          Use DB instead of the definition's Database.
  The password is the definition's Password, or the environment variable
  EMPTYTRIGGER_PASSWORD when it is set and not empty. It is never taken from
  the command line, and never shown or written anywhere.

Fleet options:
  --targets FILE         The shops: one section per shop, with the keys of
                         [Tavlin] (DriverName, Database, User_Name, ...).
  --only NAME,...        Only these shops.
  --parallel N           Shops at once (default 4).
  --backup-dir DIR       fleet run: a backup per shop in DIR, named after its
                         section (default: the current folder).
  --report FILE          Append one JSON line per shop to FILE, on the disk
                         as each shop finishes.
  --resume FILE          Skip the shops an earlier report shows done.
  --shop-timeout SECONDS Give up on a shop after this long (default 300).
  --no-backup, --atomic, --allow-unrecoverable, --split-multi-event and
  --statement-timeout go to each shop's run. A
  shop's password is its section's Password, or EMPTYTRIGGER_PASSWORD, or
  EMPTYTRIGGER_PASSWORD_<SECTION> (upper case, other characters as "_"),
  the last winning.

Output:
  --json                 Print one JSON report (fleet: one JSON line per
                         shop) instead of the table.
  --help                 Show this text.
  On a terminal a progress line shows each entry (fleet: each shop) as it is
  handled; piped, only the results are printed. Failure texts go to stderr.

Exit codes:
  0  done (check: a run can go ahead; fleet: every shop done or had nothing
     to do)
  1  a failure; its text is on stderr, and nothing after it was attempted
  2  the command line, or a fleet's targets file, is wrong
  3  refused: a trigger to be dropped cannot be backed up, or cannot be
     created again on this server as it is, or a backup entry names a
     trigger this tool never removes; nothing more was changed
)";
}
