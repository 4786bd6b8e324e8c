#pragma once

#include <windows.h>

// A window whose messages an object of the backend handles. The object
// makes it with itself, as an ObjectWindow, for CreateWindowEx's creation
// parameter, in a window class whose procedure is WindowProcedure: from the
// window's first message to its last, window_ is the window and its
// messages go to Handle.
class ObjectWindow {
public:
    ObjectWindow(const ObjectWindow&) = delete;
    ObjectWindow& operator=(const ObjectWindow&) = delete;

    HWND Window() const { return window_; }

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    ObjectWindow() = default;
    ~ObjectWindow() = default;

    virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    HWND window_ = nullptr;
};
