/*
 * Routes a window's messages to the Handle method of the C++ object passed as its creation
 * parameter, from WM_NCCREATE, which ties the two together, until WM_NCDESTROY, which parts them
 * and never reaches Handle.
 */
#include "ui/win32/ObjectWindow.h"

LRESULT CALLBACK ObjectWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* created = static_cast<ObjectWindow*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
        created->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<ObjectWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE, when no object is
    // tied yet.
    if (self == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}
