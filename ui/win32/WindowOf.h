#pragma once

#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/win32/Win32ButtonBackend.h"
#include "ui/win32/Win32FormBackend.h"

#include <windows.h>

// The windows behind the window layer's objects, for tests that look at the
// windows themselves.
inline HWND Win32WindowOf(const TForm& form)
{
    return static_cast<Win32FormBackend&>(form.Backend()).Window();
}

inline HWND Win32WindowOf(const TButton& button)
{
    return static_cast<Win32ButtonBackend&>(button.Backend()).Window();
}
