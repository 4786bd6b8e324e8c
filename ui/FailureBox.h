#pragma once

#include <exception>
#include <string_view>

// Shows a failure that escaped an event handler: a modal box with `caption`
// (the application's title), the stop icon, the failure's text (see
// FailureBoxText) as plain text and a single OK button. Any mouse capture is
// cancelled first. While the box is open no other window of the application
// takes input; when it has been closed, the window that was active before is
// active again, with the focus where it was. Returns when the user has closed
// the box.
//
// Each window layer backend shows the box on its own window system.
void ReportFailure(const std::exception& failure, std::string_view caption);
