#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A text of the program (in the system's code page, as CodePage.h says) as
// this system names files for a program that does not say otherwise: what
// a database client before Firebird 2.5 hands on to the server as it
// stands, and what the server then opens a file by. On Windows that is the
// ANSI code page, which the program's texts are in already: the text as it
// is, or nullopt where its bytes are no text of that code page (a lead byte
// of a double-byte code page without a second byte that goes with it).
// Elsewhere it is UTF-8, as ToUtf8 makes it, which holds every text.
std::optional<std::string> InSystemCodePage(std::string_view text);

// That code page, for a message: "the ANSI code page 1252", "UTF-8".
std::string SystemCodePageName();

}  // namespace platform
