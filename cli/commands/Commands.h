#pragma once

// What each row of the command table runs (cli/CommandTable.cpp), one file
// each in this folder.

struct CommandLine;
class CommandContext;
enum class RunOutcome;

// Commands on one database, carried out by the command runner.
RunOutcome PerformPlan(CommandContext& context);
RunOutcome PerformRun(CommandContext& context);
RunOutcome PerformAtomicRun(CommandContext& context);
RunOutcome PerformRestore(CommandContext& context);
RunOutcome PerformCheck(CommandContext& context);

// Commands that are programs of their own; each returns the exit code.
int RunFleet(const CommandLine& line);
int ShowHelp(const CommandLine& line);
int ShowVersion(const CommandLine& line);
