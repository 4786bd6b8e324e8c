#pragma once

#include <string>
#include <string_view>

// emptytrigger-cli(1): the manual page, in the man macros, made from the
// command table and the help's own texts, so that it says what --help says.
std::string ManualPageText(std::string_view version);
