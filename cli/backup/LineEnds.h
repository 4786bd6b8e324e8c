#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The line-end conversions that mail and editors on Windows make of a
// backup on its way, and their inverse, so that the reader can recover the
// text the writer made.

// Every LF to CR LF, or only those without a CR before them, as different
// tools convert.
std::string EveryLfAsCrLf(std::string_view text);
std::string BareLfAsCrLf(std::string_view text);

// The text with every CR LF taken back to LF: the exact inverse of
// EveryLfAsCrLf.
std::string LfForm(std::string_view text);

// `statement` with CR LF line ends from `from` on: what came from the
// catalog (after a create statement's first line, or a whole description)
// may have had them.
std::string WithCrLfFrom(const std::string& statement, std::size_t from);
