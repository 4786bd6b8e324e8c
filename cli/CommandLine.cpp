#include "cli/CommandLine.h"

#include "cli/CliErrors.h"

#include <string_view>

namespace {

[[noreturn]] void Refuse(const std::string& text)
{
    throw EUsageError(text);
}

// Walks the arguments; an option's value is the next argument or follows "=".
class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    bool Done() const { return next_ == arguments_.size(); }
    std::string Take() { return arguments_[next_++]; }

    std::string ValueOf(const std::string& option, const std::optional<std::string>& inline_)
    {
        if (inline_)
            return *inline_;
        if (Done())
            Refuse("The option " + option + " needs a value.");
        return Take();
    }

private:
    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    std::optional<std::string> command;
    std::vector<std::string> operands;
    bool runOptionGiven = false;
    Arguments args(arguments);
    while (!args.Done()) {
        const std::string argument = args.Take();
        if (!argument.starts_with("-") || argument == "-") {
            if (command)
                operands.push_back(argument);
            else
                command = argument;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string option = argument.substr(0, equals);
        const std::optional<std::string> inlineValue =
            equals == std::string::npos ? std::nullopt : std::optional<std::string>(argument.substr(equals + 1));
        auto flag = [&](bool& into) {
            if (inlineValue)
                Refuse("The option " + option + " takes no value.");
            into = true;
        };
        if (option == "--help" || option == "-h") {
            line.command = Command::Help;
            return line;
        } else if (option == "--json") {
            flag(line.json);
        } else if (option == "--connections") {
            line.connectionsFile = args.ValueOf(option, inlineValue);
        } else if (option == "--drivers") {
            line.driversFile = args.ValueOf(option, inlineValue);
        } else if (option == "--connection") {
            line.connectionName = args.ValueOf(option, inlineValue);
        } else if (option == "--database") {
            line.database = args.ValueOf(option, inlineValue);
        } else if (option == "--backup") {
            line.backupFile = args.ValueOf(option, inlineValue);
            runOptionGiven = true;
        } else if (option == "--no-backup") {
            flag(line.noBackup);
            runOptionGiven = true;
        } else if (option == "--allow-unrecoverable") {
            flag(line.allowUnrecoverable);
            runOptionGiven = true;
        } else if (option == "--password") {
            Refuse("A password is never taken from the command line: it comes from the connection definition's "
                   "Password, or from the environment variable EMPTYTRIGGER_PASSWORD.");
        } else {
            Refuse("Unknown option " + option + ".");
        }
    }

    if (!command)
        Refuse("No command given: plan, run or restore.");
    if (*command == "plan") {
        line.command = Command::Plan;
    } else if (*command == "run") {
        line.command = Command::Run;
    } else if (*command == "restore") {
        line.command = Command::Restore;
    } else {
        Refuse("Unknown command " + *command + ": plan, run or restore.");
    }

    if (runOptionGiven && line.command != Command::Run)
        Refuse("--backup, --no-backup and --allow-unrecoverable belong to run.");
    if (line.backupFile && line.noBackup)
        Refuse("--backup and --no-backup exclude each other.");
    for (const auto& [name, value] :
         {std::pair{"--backup", &line.backupFile}, std::pair{"--connections", &line.connectionsFile},
          std::pair{"--drivers", &line.driversFile}, std::pair{"--database", &line.database}}) {
        if (*value && (*value)->empty())
            Refuse(std::string("The option ") + name + " needs a value.");
    }
    if (line.command == Command::Restore) {
        if (operands.size() != 1)
            Refuse("restore takes one backup file.");
        line.restoreFile = operands.front();
    } else if (!operands.empty()) {
        Refuse("Unexpected argument " + operands.front() + ".");
    }
    return line;
}

std::string UsageText()
{
    return R"(Usage: emptytrigger-cli [options] plan
       emptytrigger-cli [options] run [--backup FILE | --no-backup] [--allow-unrecoverable]
       emptytrigger-cli [options] restore FILE

The command-line companion of EmptyTrigger: it removes the same built-in list
of 108 triggers (on 43 tables) from a Tavlin shop database, over the same
connection and with the same statements as the EmptyTrigger window, and adds a
look ahead and a way back.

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

Options of run:
  --backup FILE          Write the backup to FILE, which must not exist yet.
                         Default: a new file <database>-<UTC time>.sql in the
                         current folder. An existing file is never overwritten.
  --no-backup            Write no backup.
  --allow-unrecoverable  Drop a trigger that cannot be backed up (its source
                         text is not stored) instead of stopping before it.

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

Output:
  --json                 Print one JSON report: per entry the table, the
                         trigger, whether it was found, the action and the
                         result; the totals; the failure text.
  --help                 Show this text.
  On a terminal a progress line shows each entry as it is handled; piped,
  only the results are printed. Failure texts go to stderr.

Exit codes:
  0  done
  1  a failure; its text is on stderr, and nothing after it was attempted
  2  the command line is wrong
  3  refused: a trigger to be dropped cannot be backed up; nothing more was
     dropped
)";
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
    case Command::Help:
        return "help";
    }
    return "";
}
