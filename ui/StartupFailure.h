#pragma once

#include <exception>

// Shows a failure that escaped the program's entry: a box captioned
// "Application Error" without an owner, modal to the whole program, with the
// stop icon, the text of StartupFailureText and a single OK button. Returns
// when the user has pressed OK; the program then ends.
//
// Each window layer backend shows the box on its own window system.
void ShowStartupFailure(const std::exception& failure);
