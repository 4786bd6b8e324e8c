/*
 * Plays a user's mouse and keyboard actions through xdotool, then polls the display until their
 * effect shows.
 */
#include "tests/e2e/WindowActions.h"

#include "tests/e2e/WindowWait.h"

const std::string kButtonCentre = "416 234";
// Built from kButtonCentre, which must stay defined above it in this file to be initialised first.
const std::string kClickButton = "mousemove --sync " + kButtonCentre + " click 1";

std::string BoxText(ChildProcess& program, const VirtualDisplay& display, VirtualDisplay::Window box)
{
    // An older selection would end the wait below before the drag took effect.
    display.ClearSelection();
    const VirtualDisplay::Bounds bounds = display.WindowBounds(box);
    // A 300 x 150 box at 100, 100 is dragged from 162, 112 to 396, 205.
    display.Xdotool("mousemove --sync " + std::to_string(bounds.x + 62) + " " + std::to_string(bounds.y + 12) +
                    " mousedown 1 mousemove --sync " + std::to_string(bounds.x + bounds.width - 4) + " " +
                    std::to_string(bounds.y + bounds.height - 45) + " mouseup 1");
    WaitUntil(program, [&] { return display.HasSelection(); });
    return display.SelectedText();
}

void PressOk(ChildProcess& program, const VirtualDisplay& display, VirtualDisplay::Window box, const std::string& title)
{
    display.Xdotool("windowfocus --sync " + std::to_string(box) + " key Return");
    WaitUntil(program, [&] { return display.Find(title) == 0; });
}
