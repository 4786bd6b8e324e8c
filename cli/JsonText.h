#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// `text` as a JSON string, quotes included. The program's texts are bytes in
// the system's code page; they are given in UTF-8 (platform::ToUtf8: a text
// that is not valid UTF-8 is read as Windows-1252), so that the output is
// valid JSON whatever bytes a name or a message holds.
std::string JsonString(std::string_view text);

// One line of JSON Lines as this program writes it: an object whose values
// are strings, numbers, true, false or null. Strings come back unescaped,
// the others as written. nullopt for anything else, such as a line that a
// crash cut short.
std::optional<std::map<std::string, std::string>> ParseFlatJsonObject(std::string_view line);
