#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Byte-string helpers for the program's single-byte texts (definition files,
// parameter sets, catalog names).
namespace platform {

// Compares without regard to the case of ASCII letters; other bytes must
// match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// `text` with its ASCII letters in upper case and every other byte as it
// is, whatever the locale: as the catalog's names and the sections of the
// definition files are compared and written.
std::string AsciiUpperCase(std::string_view text);

// Drops leading and trailing blanks and control characters (bytes <= ' ').
std::string_view Trimmed(std::string_view text);

// The same, as a string of its own: for a text that does not outlive the call.
std::string TrimmedText(std::string_view text);

// "1 trigger", "3 triggers": a count and an English noun that takes an "s"
// for every count but one.
std::string Counted(std::size_t count, std::string_view noun);

// The items in the words of a sentence: "a", "a and b", "a, b and c"
// (with `lastJoin` " or ": "a, b or c").
std::string Enumerated(const std::vector<std::string>& items, std::string_view lastJoin = " and ");

// Appends the character with Unicode code point `c` to `text` in UTF-8.
void AppendUtf8(std::string& text, char32_t c);

}  // namespace platform
