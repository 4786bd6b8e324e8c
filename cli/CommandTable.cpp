/*
 * Defines every option and command of the program as two constant tables and answers the lookups
 * made on them. The parser finds an option's row by name, asks whether it belongs to the command
 * given, and lets the row's own function write the value into the CommandLine. The runner then
 * takes the command's row, calls its `perform`, and prints the Report through the row's table or
 * JSON function. Both tables are constexpr, so the rows, pointers and spans handed out stay valid
 * for the whole run and threads can share them. Compile-time checks tie the order and content of
 * the command rows to what the lookups rely on.
 */
#include "cli/CommandTable.h"

#include "cli/CommandLine.h"
#include "cli/OptionValues.h"
#include "cli/PasswordFile.h"
#include "cli/ReportText.h"
#include "cli/commands/Commands.h"
#include "cli/fleet/FleetTargets.h"
#include "platform/Text.h"

#include <algorithm>
#include <vector>

namespace {

// One bit per command, so a row can name several with `|`. In an OptionRow a set of 0 restricts
// nothing: as `commands` it admits each command other than fleet, and as `fleetCommands`, with
// FleetUse::Own, whatever command the shops run.
constexpr CommandSet kRun = CommandBit(Command::Run);
constexpr CommandSet kRestore = CommandBit(Command::Restore);
// As an option's `commands`, this bit is not what admits the option to fleet; its FleetUse decides
// that. The bit keeps the set from being 0, which would let `plan --targets FILE` through.
constexpr CommandSet kFleet = CommandBit(Command::Fleet);

// clang-format off
constexpr OptionRow kOptions[] = {
    // The connection of a command on one database.
    {"--connections", "", "FILE", "Use FILE as the connection definitions file.",
     kDatabaseCommands, FleetUse::None, 0, OptionGroup::Connection,
     [](CommandLine& line, const std::string& value) { line.connectionsFile = value; }},
    {"--drivers", "", "FILE", "Use FILE as the driver definitions file.",
     0, FleetUse::Own, 0, OptionGroup::Connection,
     [](CommandLine& line, const std::string& value) { line.driversFile = value; }},
    {"--connection", "", "NAME", "Use the connection definition NAME.",
     kDatabaseCommands, FleetUse::None, 0, OptionGroup::Connection,
     [](CommandLine& line, const std::string& value) {
         // Its password variable first, as a fleet's shop of that name has it.
         line.connectionName = value;
         // Replaces the whole default list, and the order of the new one counts: the first
         // variable that is set and not empty gives the password. When --connection is given
         // twice, the last one decides both the name and the variables, as options are applied in
         // the order typed.
         line.passwordVariables = ShopPasswordVariables(value);
     }},
    {"--database", "", "DB", "Use DB instead of the definition's Database.",
     kDatabaseCommands, FleetUse::None, 0, OptionGroup::Connection,
     [](CommandLine& line, const std::string& value) { line.database = value; }},
    {"--password-file", "", "FILE",
     "Take the password from the first line of FILE (as the Firebird tools' -fetch_password), instead of the "
     "definition's Password and EMPTYTRIGGER_PASSWORD.",
     kDatabaseCommands, FleetUse::None, 0, OptionGroup::Connection,
     [](CommandLine& line, const std::string& value) { line.passwordFile = {value, ReadPasswordFile(value)}; }},

    // run
    {"--backup", "", "FILE",
     "Write the backup to FILE, which must not exist yet. Default: a new file <database>-<UTC time>.sql in the "
     "current folder. An existing file is never overwritten.",
     kRun, FleetUse::None, 0, OptionGroup::Command,
     [](CommandLine& line, const std::string& value) { line.backupFile = value; }},
    {"--no-backup", "", "", "Write no backup.",
     kRun, FleetUse::PerShop, 0, OptionGroup::Command,
     [](CommandLine& line, const std::string&) { line.noBackup = true; }},
    {"--atomic", "", "",
     "All or nothing, and few round trips: one statement reads the present triggers, the whole backup is written, "
     "then every drop goes in one transaction, committed once. Any failure rolls all of it back.",
     kRun, FleetUse::PerShop, 0, OptionGroup::Command,
     [](CommandLine& line, const std::string&) { line.atomic = true; }},
    {"--allow-unrecoverable", "", "",
     "Drop a trigger that cannot be backed up (its source text is not stored) instead of stopping before it.",
     kRun, FleetUse::PerShop, 0, OptionGroup::Command,
     [](CommandLine& line, const std::string&) { line.allowUnrecoverable = true; }},

    // restore
    {"--allow-unlisted", "", "",
     "Also create entries that name a trigger this tool never removes, or that stand out of the list's order.",
     kRestore, FleetUse::PerShop, 0, OptionGroup::Command,
     [](CommandLine& line, const std::string&) { line.allowUnlisted = true; }},

    {"--allow-other-database", "", "",
     "Restore into another database than the one the backup was taken from, as its header names it.",
     kRestore, FleetUse::PerShop, 0, OptionGroup::Command,
     [](CommandLine& line, const std::string&) { line.allowOtherDatabase = true; }},
    {"--allow-other-dialect", "", "",
     "Restore into a database of another SQL dialect than the backup's, where the triggers' arithmetic and quoted "
     "names mean other things.",
     kRestore, FleetUse::PerShop, 0, OptionGroup::Command,
     [](CommandLine& line, const std::string&) { line.allowOtherDialect = true; }},
    {"--keep-going", "", "",
     "Go on with the next entry when one cannot be created, and report each that could not; the command still "
     "ends with exit code 1.",
     kRestore, FleetUse::PerShop, 0, OptionGroup::Command,
     [](CommandLine& line, const std::string&) { line.keepGoing = true; }},

    // run and restore
    {"--split-multi-event", "", "",
     "Where the server has no triggers on several events (InterBase, Firebird 1.0), a trigger that fires on several "
     "is dropped (run) and created again as one trigger per event (restore): the first keeps its name, the others "
     "get \"_\" and the event's initial (NAME_U). Without it, run refuses before its first drop, and restore before "
     "its first create.",
     kRun | kRestore, FleetUse::PerShop, 0, OptionGroup::Command,
     [](CommandLine& line, const std::string&) { line.splitMultiEvent = true; }},
    {"--statement-timeout", "", "SECONDS",
     "Cancel a statement that takes longer (default 120), where the client library can cancel (Firebird 2.5 and "
     "later); the command then ends with exit code 1.",
     kRun | kRestore, FleetUse::PerShop, 0, OptionGroup::Command,
     [](CommandLine& line, const std::string& value) {
         // The limits are 1 second and one day. The default of 120 is the initial value in
         // CommandLine and is repeated in the help text above, so the two must change together.
         // The option's name is spelled out again because the function is handed only the line and
         // the value, not its row.
         line.statementTimeoutSeconds = WholeNumberOption("--statement-timeout", value, 1, 86400);
     }},

    // fleet
    {"--targets", "", "FILE",
     "The shops: one section per shop, with the keys of [Tavlin] (DriverName, Database, User_Name, ...).",
     kFleet, FleetUse::Own, 0, OptionGroup::Fleet,
     [](CommandLine& line, const std::string& value) { line.targetsFile = value; }},
    {"--only", "", "NAME,...", "Only these shops.",
     kFleet, FleetUse::Own, 0, OptionGroup::Fleet,
     [](CommandLine& line, const std::string& value) { line.only = NamesOption("--only", value); }},
    {"--parallel", "", "N", "Shops at once (default 4).",
     kFleet, FleetUse::Own, 0, OptionGroup::Fleet,
     [](CommandLine& line, const std::string& value) {
         // From 1 to 64 shops at once. The default of 4 stands both in CommandLine and in the help
         // text of this row.
         line.parallel = WholeNumberOption("--parallel", value, 1, 64);
     }},
    {"--backup-dir", "", "DIR",
     "fleet run: a backup per shop in DIR, named after its section (default: the current folder).",
     kFleet, FleetUse::Own, kRun, OptionGroup::Fleet,
     [](CommandLine& line, const std::string& value) { line.backupFolder = value; }},
    {"--from", "", "FILE",
     "fleet restore: the report of the fleet runs whose backups it restores, each shop's newest first.",
     kFleet, FleetUse::Own, kRestore, OptionGroup::Fleet,
     [](CommandLine& line, const std::string& value) { line.fromFile = value; }},
    {"--report", "", "FILE",
     "Append JSON lines to FILE: one as each shop that changes its database starts, naming its backup, and one as "
     "each shop ends, each on the disk before the fleet goes on.",
     kFleet, FleetUse::Own, 0, OptionGroup::Fleet,
     [](CommandLine& line, const std::string& value) { line.reportFile = value; }},
    {"--resume", "", "FILE",
     "Skip the shops whose last line in an earlier report (same command, name and Database) shows them done; a "
     "report not made yet skips none.",
     kFleet, FleetUse::Own, 0, OptionGroup::Fleet,
     [](CommandLine& line, const std::string& value) { line.resumeFile = value; }},
    {"--shop-timeout", "", "SECONDS", "Give up on a shop after this long (default 300).",
     kFleet, FleetUse::Own, 0, OptionGroup::Fleet,
     [](CommandLine& line, const std::string& value) {
         // Takes the same range as --statement-timeout, but fills a separate field: this one
         // limits a whole shop, the other a single statement. Its default of 300 is also set in
         // CommandLine.
         line.shopTimeoutSeconds = WholeNumberOption("--shop-timeout", value, 1, 86400);
     }},

    // Output, for every command. --help and --version set nothing: the
    // parser finds them before it applies any option, and they decide the
    // command.
    {"--json", "", "", "Print one JSON report (fleet: one JSON line per shop) instead of the table.",
     0, FleetUse::Own, 0, OptionGroup::Output,
     [](CommandLine& line, const std::string&) { line.json = true; }},
    {"--help", "-h", "", "Show this text; after a command, that command's help.",
     0, FleetUse::Own, 0, OptionGroup::Output,
     [](CommandLine&, const std::string&) {}},
    {"--version", "-V", "", "Show the version and the commit the program was built from.",
     0, FleetUse::Own, 0, OptionGroup::Output,
     [](CommandLine&, const std::string&) {}},
};

// The results that the plan's table and JSON functions are given for their totals. A plan sends no
// drop, so WouldDrop stands here where a run has Dropped.
constexpr EntryResult kPlanTotals[] = {EntryResult::WouldDrop, EntryResult::Failed, EntryResult::NotAttempted};
// RolledBack has its place here because a failure under --atomic undoes drops that had already
// been made in the transaction.
constexpr EntryResult kRunTotals[] = {EntryResult::Dropped,    EntryResult::Refused, EntryResult::Failed,
                                      EntryResult::RolledBack, EntryResult::Unknown, EntryResult::DroppedElsewhere,
                                      EntryResult::NotAttempted};
// AlreadyPresent is a result of its own: a restore skips such a trigger, so a second restore after
// a failure can count the ones the first created apart from its own.
constexpr EntryResult kRestoreTotals[] = {EntryResult::Restored, EntryResult::AlreadyPresent,
                                          EntryResult::NotRestorable, EntryResult::Refused,
                                          EntryResult::Failed, EntryResult::NotAttempted};

// ShopCount::Changed is one count under each command's own word: `would_drop` for a plan,
// `dropped` for a run, `restored` for a restore. Present keeps the same name wherever it is shown.
constexpr ShopFigure kPlanFigures[] = {{"present", "Present", ShopCount::Present},
                                       {"would_drop", "Would drop", ShopCount::Changed}};
constexpr ShopFigure kRunFigures[] = {{"present", "Present", ShopCount::Present},
                                      {"dropped", "Dropped", ShopCount::Changed}};
constexpr ShopFigure kRestoreFigures[] = {{"backups", "Backups", ShopCount::Backups},
                                          {"restored", "Restored", ShopCount::Changed},
                                          {"already_present", "Already present", ShopCount::AlreadyPresent}};
constexpr ShopFigure kCheckFigures[] = {{"present", "Present", ShopCount::Present}};

// Rows must stand in the order of the Command enum, since RowOf uses the enum's number as the
// index. Each row sets exactly one of two functions: `perform` for a command on one database, or
// the one after it for fleet, help and version, which act on their own. Those three have null
// table and JSON functions, so their reports must not go through the runner's ReportText. The
// order also shows in messages, where the parser lists the commands as they stand here.
constexpr CommandRow kCommands[] = {
    {Command::Plan, "",
     "Read every listed trigger with one statement and show, in list order, which are present and would be dropped, "
     "and which are absent; for each present one whether it is active, the events it fires on and its position. "
     "Changes nothing: every statement runs in a read-only transaction.",
     false, PerformPlan, nullptr, EntryResult::WouldDrop,
     [](const Report& report) { return EntriesTableText(report, kPlanTotals); },
     [](const Report& report) { return EntriesJsonText(report, kPlanTotals); }, kPlanFigures},
    {Command::Run, "",
     "Drop every listed trigger that is present, in list order, and stop at the first failure, as the window does. "
     "First writes each trigger's definition to a backup file and makes it durable before the trigger's drop is "
     "sent.",
     true, PerformRun, nullptr, EntryResult::Dropped,
     [](const Report& report) { return EntriesTableText(report, kRunTotals); },
     [](const Report& report) { return EntriesJsonText(report, kRunTotals); }, kRunFigures},
    {Command::Restore, "FILE",
     "Create the triggers of a backup file again, each in a transaction of its own; those already present are "
     "skipped. After a failure, remove its cause and restore again to finish.",
     true, PerformRestore, nullptr, EntryResult::Restored,
     [](const Report& report) { return EntriesTableText(report, kRestoreTotals); },
     [](const Report& report) { return EntriesJsonText(report, kRestoreTotals); }, kRestoreFigures},
    {Command::Check, "",
     "Say why a run will or will not work on this machine: the definition files, the driver and client libraries, "
     "the database, the other attachments, the listed triggers present, the backup folder. One line each, marked "
     "ok, warn or fail. Changes nothing.",
     false, PerformCheck, nullptr, EntryResult::NotAttempted, CheckTableText, CheckJsonText, kCheckFigures},
    {Command::Fleet, "plan|run|restore|check",
     "The command for every shop of a targets file (a connection definitions file with one section per shop), "
     "several at a time. fleet restore restores each shop's backups that a fleet report names (--from).",
     true, nullptr, RunFleet, EntryResult::NotAttempted, nullptr, nullptr, {}},
    {Command::Help, "[COMMAND]",
     "Show the usage of every command, or with COMMAND the help of that one (as COMMAND --help does).",
     false, nullptr, ShowHelp, EntryResult::NotAttempted, nullptr, nullptr, {}},
    {Command::Version, "",
     "Show the program's name, its version and the commit it was built from (as --version and -V do).",
     false, nullptr, ShowVersion, EntryResult::NotAttempted, nullptr, nullptr, {}},
};
// clang-format on

constexpr bool RowsInCommandOrder()
{
    // Evaluated by the compiler: the row at index 0 must hold the command numbered 0, and so on up
    // the table.
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        if (kCommands[i].command != static_cast<Command>(i))
            return false;
    }
    return true;
}
// A row inserted in the wrong place stops the build here; without this, RowOf would quietly return
// another command's functions.
static_assert(RowsInCommandOrder(), "RowOf finds a command's row at the command's own number");

constexpr bool FiguresForEveryShopCommand()
{
    // A row fails when the two sides are equal: a per-shop command without figures, or figures on
    // a command that no shop runs. Fleet passes as false against true, plan as true against false.
    for (const CommandRow& row : kCommands) {
        if (row.PerShop() == row.fleetFigures.empty())
            return false;
    }
    return true;
}
static_assert(FiguresForEveryShopCommand(), "a fleet's summary and report lines show figures of each shop command");

// The names of the commands of a set, in the table's order.
std::vector<std::string> CommandNames(CommandSet commands)
{
    std::vector<std::string> names;
    for (const CommandRow& row : kCommands) {
        // An empty set gives an empty list, although 0 in an option's row means no restriction;
        // callers that print the list have to treat that case themselves.
        if ((commands & CommandBit(row.command)) != 0)
            names.emplace_back(CommandName(row.command));
    }
    return names;
}

// The edits that make one text of the other (Levenshtein distance).
std::size_t EditDistance(std::string_view a, std::string_view b)
{
    // Two rows of the distance table are enough, because each cell needs only its left, upper and
    // upper-left neighbours. `previous[j]` starts as j, the insertions that build the first j
    // letters of `b` from nothing. For "rn" against "run" the rows go 0 1 2 3, then 1 0 1 2, then
    // 2 1 1 1, and the last cell gives 1.
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] != b[j - 1])});
        std::swap(previous, current);
    }
    // The swap after each row leaves the finished one in `previous`. With an empty `a` the loop
    // never runs, and the starting row gives the length of `b`.
    return previous[b.size()];
}

// A name is close when two letters of it, or a third of it, were mistyped
// (two letters swapped count two).
template <typename Names>
std::optional<std::string_view> Closest(std::string_view typed, const Names& names)
{
    std::optional<std::string_view> best;
    // One more than the distance still accepted, as the comparison below is strict. Up to 8
    // characters typed allow 2 edits, 9 allow 3 and 12 allow 4; an option's leading dashes count
    // in that length.
    std::size_t bestDistance = std::max<std::size_t>(2, typed.size() / 3) + 1;
    for (const std::string_view name : names) {
        const std::size_t distance = EditDistance(typed, name);
        // On a tie the earlier name stays, so the table's order decides between equally close
        // ones.
        if (distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

std::span<const CommandRow> CommandRows()
{
    return kCommands;
}

std::span<const OptionRow> OptionRows()
{
    return kOptions;
}

const CommandRow& RowOf(Command command)
{
    // There is no bounds check: a value added to Command needs its row at the same position in
    // kCommands.
    return kCommands[static_cast<std::size_t>(command)];
}

const CommandRow* CommandNamed(std::string_view name)
{
    // The name must match exactly; near misses are left to ClosestCommand. Null means no such
    // command, which the parser turns into a refusal or, before --help, into the general usage.
    const auto row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const CommandRow& candidate) { return CommandName(candidate.command) == name; });
    return row == std::end(kCommands) ? nullptr : row;
}

const OptionRow* OptionNamed(std::string_view name)
{
    const auto row = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const OptionRow& candidate) {
        // Most options have an empty short name, and without the emptiness test an empty `name`
        // would match the first of them. The parser recognises --version by comparing row
        // pointers, so this has to return the table's own row and not a copy.
        return candidate.name == name || (!candidate.shortName.empty() && candidate.shortName == name);
    });
    return row == std::end(kOptions) ? nullptr : row;
}

bool OptionBelongs(const OptionRow& option, Command command, Command shopCommand)
{
    // Outside fleet `shopCommand` plays no part; the parser passes the default value of
    // `fleetCommand` then.
    if (command != Command::Fleet)
        return option.commands == 0 || (option.commands & CommandBit(command)) != 0;
    switch (option.fleet) {
    case FleetUse::None:
        return false;
    case FleetUse::Own:
        // --targets has 0 here and goes with any fleet, while --from names restore: `fleet restore
        // --from FILE` is accepted and `fleet run --from FILE` refused.
        return option.fleetCommands == 0 || (option.fleetCommands & CommandBit(shopCommand)) != 0;
    case FleetUse::PerShop:
        // The shop's command must itself take the option: `fleet run --atomic` passes, `fleet plan
        // --atomic` does not. Here 0 would match nothing, so a PerShop row has to name its
        // commands.
        return (option.commands & CommandBit(shopCommand)) != 0;
    }
    return false;
}

std::string CommandSetText(CommandSet commands)
{
    return platform::Enumerated(CommandNames(commands));
}

std::string WhereOptionBelongs(const OptionRow& option)
{
    // The fleet bit is taken out because the lines below word fleet more exactly. For
    // --statement-timeout the words are run, restore and fleet; for --backup-dir just "fleet run".
    // An option with no restriction would yield only "fleet", but the parser's refusal does not
    // get here with one, as OptionBelongs accepts it everywhere.
    std::vector<std::string> words = CommandNames(option.commands & ~kFleet);
    if (option.fleet == FleetUse::PerShop || (option.fleet == FleetUse::Own && option.fleetCommands == 0))
        words.emplace_back("fleet");
    if (option.fleet == FleetUse::Own) {
        for (const std::string& shopCommand : CommandNames(option.fleetCommands))
            words.push_back("fleet " + shopCommand);
    }
    return platform::Enumerated(words);
}

std::optional<std::string_view> ClosestCommand(std::string_view typed)
{
    std::vector<std::string_view> names;
    for (const CommandRow& row : kCommands)
        names.push_back(CommandName(row.command));
    return Closest(typed, names);
}

std::optional<std::string_view> ClosestOption(std::string_view typed)
{
    std::vector<std::string_view> names;
    for (const OptionRow& row : kOptions)
        names.push_back(row.name);
    // Only long names are offered, so a mistyped -h or -V is measured against those. The view
    // returned points into the table's text, not into the local list, and outlives this call.
    return Closest(typed, names);
}
