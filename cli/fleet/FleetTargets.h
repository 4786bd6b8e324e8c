#pragma once

#include <string>
#include <vector>

// One shop of a targets file, as it was read and checked before any shop
// ran: its connection takes these lines, and never reads the file again.
struct FleetShop {
    std::string name;                // the section's name
    std::vector<std::string> lines;  // its "key=value" lines
    std::string database;            // its Database, trimmed as the connection trims it
};

// A fleet's targets file: a connection definitions file with one section per
// shop, read by the same rules as the window's definition. The shops are
// its sections, in file order.
//
// Throws EUsageError, before anything runs, for a file that cannot be read,
// one without sections, a section name that occurs twice (without regard to
// case: the window would use the later one silently), two sections whose
// backup file names or password variables would meet, a section without a
// Database, and a name in `only` that is not a section. With `only`, the
// shops are those it names, in file order.
std::vector<FleetShop> ReadFleetTargets(const std::string& path, const std::vector<std::string>& only);

// The part of a file name, or of an environment variable's name, that stands
// for a shop: its section name with every character but ASCII letters,
// digits, "-" and "_" replaced by "_".
std::string ShopFileStem(const std::string& shop);
// "EMPTYTRIGGER_PASSWORD_" and the section name in upper case, each
// character but ASCII letters and digits replaced by "_".
std::string ShopPasswordVariable(const std::string& shop);
// The variables that may hold the password of a connection named `name`:
// its shop's first, then EMPTYTRIGGER_PASSWORD.
std::vector<std::string> ShopPasswordVariables(const std::string& name);
