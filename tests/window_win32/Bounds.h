#pragma once

#include <windows.h>

#include <ostream>

// A window's place and size, comparable and readable in test failures.
struct Bounds {
    int left;
    int top;
    int width;
    int height;
    bool operator==(const Bounds&) const = default;
};

inline void PrintTo(const Bounds& b, std::ostream* out)
{
    *out << b.left << ',' << b.top << ' ' << b.width << 'x' << b.height;
}

// The outer frame of a window on the screen.
inline Bounds OuterBounds(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// A control's place in its parent's client area.
inline Bounds PlaceOf(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}
