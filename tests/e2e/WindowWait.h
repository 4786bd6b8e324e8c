#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/VirtualDisplay.h"

// Waits until `done` holds; false when the program ended first without it,
// or when `limit` went by (a test that would otherwise hang fails instead).
bool WaitUntil(ChildProcess& program, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30));

// The shown window with this title, once there is one; 0 when the program
// ended or the wait's limit went by first.
VirtualDisplay::Window WaitForWindow(ChildProcess& program, const VirtualDisplay& display, const std::string& title);
