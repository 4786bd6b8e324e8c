#pragma once

#include <exception>
#include <functional>

// Calls `handler`, code of the program that the window system runs (an event
// handler, the program's entry), so that no failure travels on from it into
// code that cannot take one.
//
// Once the handler has returned or failed, `settle` runs; then a failure
// that escaped the handler is handed to `report`, once. A std::exception (the
// program's own Exception and its kinds among them) is reported as it is;
// anything else thrown carries no text, and is reported as an Exception with
// the text "Unknown failure" rather than ending the program. `settle` may be
// empty.
//
// A failure of `settle` or `report` themselves ends the program: there is
// nowhere left to show it.
void CallGuarded(const std::function<void()>& handler, const std::function<void()>& settle,
                 const std::function<void(const std::exception&)>& report) noexcept;
