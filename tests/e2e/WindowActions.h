#pragma once

#include <string>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/VirtualDisplay.h"

// What a user does with the program's main window and its boxes, through
// xdotool.

// The middle of the main window's button at its designed bounds
// (248 + 88 + 161 / 2, 162 + 32 + 81 / 2), and a click there.
extern const std::string kButtonCentre;
extern const std::string kClickButton;

// The text of a message box, selected with the mouse as a user would copy
// it: a drag from the text's top-left corner (right of the icon) to the
// bottom-right corner of the box, above the button row.
std::string BoxText(ChildProcess& program, const VirtualDisplay& display, VirtualDisplay::Window box);

// Answers the box with Return and waits until no window has its title.
void PressOk(ChildProcess& program, const VirtualDisplay& display, VirtualDisplay::Window box,
             const std::string& title);
