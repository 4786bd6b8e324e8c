#pragma once

#include <windows.h>

// A left click at a point of the screen, given through the system's input
// queue as a user's click. The point travels in the click itself: with the
// pointer merely moved there first, a motion of the pointer still on its way
// (a window just shown under the pointer's old place reports one) can move it
// back before the click, which then lands where the pointer was.
void SendLeftClickAt(POINT point);
