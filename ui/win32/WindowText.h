#pragma once

#include <windows.h>

#include <string>

// A window's text (a caption, a control's text) as the program keeps its
// texts: single bytes in the system's code page, through the "A" calls.
std::string WindowText(HWND window);
