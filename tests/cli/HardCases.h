#pragma once

#include <string>
#include <vector>

// Listed triggers of the point-of-sale template replaced by definitions that
// are hard to back up and create again: several events in either order, an
// inactive one, positions other than 0 up to the largest, sources with
// quotes, semicolons, every terminator the backup might pick, comments,
// marker-like lines, CR LF line ends, non-ASCII text, sources over 32 KB and
// over 64 KB, lower-case keywords, descriptions with line breaks and
// non-ASCII text, and one without a description.
//
// A server before Firebird 3.0 holds no statement over 64 KB, and so no
// trigger whose source is that long: for one, `longest` keeps the longest
// source under 64 KB.
enum class HardCaseLength { Over64KB, Under64KB };
void ApplyHardCases(const std::string& database, HardCaseLength longest = HardCaseLength::Over64KB);

// The names of the triggers that ApplyHardCases replaced.
std::vector<std::string> HardCaseTriggers();

// What the working hard-case triggers do, seen from outside: a row inserted
// into PRODUCT and STOCK_ITEM and updated in PRODUCT and MEMBER. Each line
// names a check and its outcome; with the triggers gone the outcomes differ.
std::vector<std::string> HardCaseEffects(const std::string& database);
