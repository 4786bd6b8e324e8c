#pragma once

#include <functional>

// Runs a program's entry the way the runtime around it does: the application
// object is made before `entry` runs and destroyed after it (destroying the
// forms), and a failure that escapes `entry` is shown by the start-up failure
// display. Returns the process's exit code: 0 after an orderly end, 1 after
// a failure.
//
// The program reads no command-line arguments: `entry` gets none, and the
// window system is told only the program's name, so that none of its own
// options (Qt's -qwindowtitle, say) can reach the window.
int RunProgram(int& argc, char** argv, const std::function<void()>& entry);
