#pragma once

#include <string>
#include <vector>

// The values of the options' rows: a whole number from `lowest` to
// `highest`, written in decimal digits alone; and section names separated by
// commas. Both throw EUsageError naming `option`.
int WholeNumberOption(const char* option, const std::string& text, int lowest, int highest);
std::vector<std::string> NamesOption(const char* option, const std::string& text);
