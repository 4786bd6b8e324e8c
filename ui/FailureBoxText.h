#pragma once

#include <string>
#include <string_view>

// The text the failure box shows for a failure's text: the text itself, with
// a "." added when it is not empty and its last byte, compared as unsigned,
// comes after "." (a letter, a digit, ":", "?", "]", the last byte of a
// multi-byte character, ...). A text that ends in ".", a blank, a line break,
// a quote or other punctuation before "." is shown as it is.
std::string FailureBoxText(std::string_view failureText);
