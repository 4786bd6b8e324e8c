#pragma once

#include <exception>
#include <string>
#include <string_view>

// The text the failure box shows for a failure's text: the text itself, with
// a "." added when it is not empty and its last byte, compared as unsigned,
// comes after "." (a letter, a digit, ":", "?", "]", the last byte of a
// multi-byte character, ...). A text that ends in ".", a blank, a line break,
// a quote or other punctuation before "." is shown as it is.
std::string FailureBoxText(std::string_view failureText);

// Shows a failure that escaped an event handler: a modal box captioned with
// the application's title, with the stop icon, the failure's text (see
// FailureBoxText) as plain text and a single OK button. Any mouse capture is
// cancelled first. While the box is open no other window of the application
// takes input; when it has been closed, the window that was active before is
// active again, with the focus where it was. Returns when the user has closed
// the box.
void ReportFailure(const std::exception& failure);
