#include "ui/FailureBox.h"

#include "ui/FailureBoxText.h"

#include <windows.h>

#include <string>

void ReportFailure(const std::exception& failure, std::string_view caption)
{
    // A press or drag under way must not stay half done behind the box: the
    // window that holds the mouse capture is told to cancel it.
    if (const HWND capture = GetCapture())
        SendMessageA(capture, WM_CANCELMODE, 0, 0);
    if (GetCapture() != nullptr)
        ReleaseCapture();

    const HWND activeBefore = GetActiveWindow();
    // Owned by no window and modal to the whole application: Windows
    // disables every window of this thread while the box is open, and
    // enables them again when it closes.
    MessageBoxA(nullptr, FailureBoxText(failure.what()).c_str(), std::string(caption).c_str(),
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);

    // The box belongs to no window, so Windows need not hand the activation
    // back by itself; the window's activation gives the focus back to its control.
    if (activeBefore != nullptr && IsWindow(activeBefore))
        SetActiveWindow(activeBefore);
}
