#pragma once

#include <functional>

// Runs a program's entry the way the runtime around it does: the application
// object is made before `entry` runs and destroyed after it (destroying the
// forms), and a failure that escapes `entry` is shown by the start-up failure
// display. Returns the process's exit code: 0 after an orderly end, 1 after
// a failure.
//
// The window layer's backend may take options of its own from the command
// line (Qt's -display, say); `entry` itself gets no arguments.
int RunProgram(int& argc, char** argv, const std::function<void()>& entry);
