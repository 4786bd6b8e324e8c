#pragma once

#include "cli/Command.h"
#include "cli/EntryResult.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct CommandLine;
struct Report;
class CommandContext;
enum class RunOutcome;

// The command line as a table: one row per command and one per option, from
// which the parsing, the rules of which option goes with which command, the
// fleet's rules, the usage and each command's help are all made. A new
// command is a row here and a file in cli/commands.

// A set of commands, as bits.
using CommandSet = std::uint32_t;
constexpr CommandSet CommandBit(Command command)
{
    return CommandSet{1} << static_cast<unsigned>(command);
}
constexpr CommandSet kDatabaseCommands =
    CommandBit(Command::Plan) | CommandBit(Command::Run) | CommandBit(Command::Restore) | CommandBit(Command::Check);

// How fleet treats an option.
enum class FleetUse {
    // Not in a fleet: each shop's connection is its section.
    None,
    // The fleet's own (--targets), with the commands run per shop for
    // which it counts in `OptionRow::fleetCommands`.
    Own,
    // Handed on to every shop's command, where that command takes it.
    PerShop,
};

// Where the usage lists an option.
enum class OptionGroup {
    Connection,  // where the connection comes from
    Command,     // under the commands it belongs to
    Fleet,       // the fleet's own
    Output,      // what is printed, for every command
};

struct OptionRow {
    std::string_view name;       // "--backup"
    std::string_view shortName;  // "-h", or empty
    std::string_view value;      // what its value is called ("FILE"); empty for a flag
    std::string_view help;
    // The commands it belongs to; none for an option of every command.
    CommandSet commands;
    FleetUse fleet;
    // For an option of the fleet's own: the shop commands it goes with;
    // none for all of them.
    CommandSet fleetCommands;
    OptionGroup group;
    // What it sets; `value` is empty for a flag.
    void (*apply)(CommandLine& line, const std::string& value);
};

// A figure of a shop in a fleet, as its report line and its summary row
// show it: what it counts, its key in the line and its column's heading.
enum class ShopCount {
    Present,         // listed triggers found
    Changed,         // dropped (run), would drop (plan), restored (restore)
    AlreadyPresent,  // restore: entries whose trigger was there already
    Backups,         // restore: the backups restored from
};
struct ShopFigure {
    std::string_view key;
    std::string_view heading;
    ShopCount count;
};

struct CommandRow {
    Command command;
    std::string_view operands;  // as the usage shows them: "FILE"
    std::string_view help;      // what `help COMMAND` explains
    // Read-only commands run every statement in a read-only transaction.
    bool changesDatabase;
    // A command on one database: carried out by the command runner, which
    // prints its report. Null for one that is a program of its own.
    RunOutcome (*perform)(CommandContext& context);
    // A command that is a program of its own (help, version, fleet):
    // returns the exit code.
    int (*main)(const CommandLine& line);
    // The result that says an entry had work done (or, for plan, would
    // have).
    EntryResult work;
    // Its report as a table and as JSON.
    std::string (*tableText)(const Report& report);
    std::string (*jsonText)(const Report& report);
    // A fleet's figures of each shop, for a command fleet runs per shop.
    std::span<const ShopFigure> fleetFigures;

    // fleet runs every command on one database for every shop.
    constexpr bool PerShop() const { return perform != nullptr; }
};

std::span<const CommandRow> CommandRows();
std::span<const OptionRow> OptionRows();

const CommandRow& RowOf(Command command);
const CommandRow* CommandNamed(std::string_view name);
const OptionRow* OptionNamed(std::string_view name);

// Whether `option` goes with `command`; for fleet, with the command it runs
// for every shop, `shopCommand`.
bool OptionBelongs(const OptionRow& option, Command command, Command shopCommand);
// "run and restore": the commands of a set in the words of a sentence.
std::string CommandSetText(CommandSet commands);
// "run, restore and fleet": where the option belongs, for the complaint when
// it is given to another command.
std::string WhereOptionBelongs(const OptionRow& option);

// The closest name of a command or an option to a mistyped one, for a
// "did you mean"; nullopt when none is close.
std::optional<std::string_view> ClosestCommand(std::string_view typed);
std::optional<std::string_view> ClosestOption(std::string_view typed);
