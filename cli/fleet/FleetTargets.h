#pragma once

#include <string>
#include <vector>

// A fleet's targets file: a connection definitions file with one section per
// shop, read by the same rules as the window's definition. The shops are
// its sections, in file order.
//
// Throws EUsageError, before anything runs, for a file that cannot be read,
// one without sections, a section name that occurs twice (without regard to
// case: the window would use the later one silently), a section without a
// Database, and a name in `only` that is not a section. With `only`, the
// shops are those it names, in file order.
std::vector<std::string> ReadFleetTargets(const std::string& path, const std::vector<std::string>& only);

// The part of a file name, or of an environment variable's name, that stands
// for a shop: its section name with every character but ASCII letters,
// digits, "-" and "_" replaced by "_".
std::string ShopFileStem(const std::string& shop);
// "EMPTYTRIGGER_PASSWORD_" and the section name in upper case, each
// character but ASCII letters and digits replaced by "_".
std::string ShopPasswordVariable(const std::string& shop);
