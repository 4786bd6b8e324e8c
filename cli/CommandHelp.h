#pragma once

#include "cli/CommandTable.h"

#include <string>
#include <vector>

// The texts that explain the command line, made from the command table:
// the whole usage (--help), and one command's help (help COMMAND, COMMAND
// --help).
std::string UsageText();
std::string CommandHelpText(Command command);

// The pieces of those texts that the manual page is made of too.

// "emptytrigger-cli [options] run [--backup FILE] ...", on one line, with
// `blank` between an option and its value.
std::string SynopsisText(const CommandRow& row, char blank);
// The sets of commands that command options belong to, each once, in the
// table's order, under which the options are listed (each headed by its
// CommandSetText).
std::vector<CommandSet> CommandOptionSets();
// "--no-backup, --atomic and ... go to each shop's command."
std::string PerShopOptionsText();
