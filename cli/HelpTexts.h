#pragma once

#include <string_view>

// The texts that explain the command line beyond its table, shared by its
// help and its manual page.
namespace HelpTexts {

inline constexpr std::string_view kAbout =
    "The command-line companion of EmptyTrigger: it removes the same built-in list of 108 triggers (on 43 tables) "
    "from a Tavlin shop database, over the same connection and with the same statements as the EmptyTrigger "
    "window, and adds a look ahead, a way back, a diagnosis and a run over a whole chain of shops.";
inline constexpr std::string_view kConnectionHeading =
    "Connection (by default the window's: the connection definition \"Tavlin\" from the connection definitions "
    "file, the driver from the driver definitions file, both found through the registry values or beside the "
    "program):";
inline constexpr std::string_view kPassword =
    "The password is the definition's Password, or the environment variable EMPTYTRIGGER_PASSWORD when it is set "
    "and not empty; with --connection NAME, EMPTYTRIGGER_PASSWORD_<NAME> (upper case, other characters as \"_\") "
    "before it. It is never taken from the command line, and never shown or written anywhere.";
inline constexpr std::string_view kShopPassword =
    "A shop's password is its section's Password, or EMPTYTRIGGER_PASSWORD, or EMPTYTRIGGER_PASSWORD_<SECTION> "
    "(upper case, other characters as \"_\"), the last winning.";
inline constexpr std::string_view kOutput =
    "On a terminal a progress line shows each entry (fleet: each shop) as it is handled; piped, only the results "
    "are printed. Failure texts go to stderr.";

struct ExitCode {
    std::string_view code;
    std::string_view meaning;
};
inline constexpr ExitCode kExitCodes[] = {
    {"0", "done (check: a run can go ahead; fleet: every shop done, with nothing to do, or done before)"},
    {"1", "a failure; its text is on stderr, and nothing after it was attempted (restore --keep-going: the other "
          "entries were)"},
    {"2", "the command line, or a fleet's targets file, is wrong"},
    {"3", "refused: a trigger to be dropped cannot be backed up, or cannot be created again on this server as it "
          "is, or a backup entry names a trigger this tool never removes, or a backup is of another database or "
          "dialect; nothing more was changed"},
};

}  // namespace HelpTexts
