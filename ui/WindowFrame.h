#pragma once

// A form is designed by its outer size, frame and title bar included, while
// some window systems (Qt's among them) size a window by its client area.

// The room the window system's frame takes on each side of the client area,
// the title bar included in `top`.
struct FrameMargins {
    int left;
    int top;
    int right;
    int bottom;
};

struct Extent {
    int width;
    int height;
};

// The client area's size of a window of outer size `outer` in `frame`.
Extent ClientExtent(Extent outer, const FrameMargins& frame);
