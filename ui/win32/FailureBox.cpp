#include "ui/FailureBox.h"

#include "ui/Application.h"
#include "ui/FailureBoxText.h"
#include "ui/win32/Win32ApplicationBackend.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The shown and enabled top-level windows of this thread but one, disabled
// while the object lives; those that still exist are enabled again after.
class DisabledWindows {
public:
    explicit DisabledWindows(HWND spared) : spared_(spared)
    {
        EnumThreadWindows(GetCurrentThreadId(), Disable, reinterpret_cast<LPARAM>(this));
    }
    ~DisabledWindows()
    {
        for (const HWND window : disabled_) {
            if (IsWindow(window))
                EnableWindow(window, TRUE);
        }
    }
    DisabledWindows(const DisabledWindows&) = delete;
    DisabledWindows& operator=(const DisabledWindows&) = delete;

private:
    static BOOL CALLBACK Disable(HWND window, LPARAM self)
    {
        auto* windows = reinterpret_cast<DisabledWindows*>(self);
        if (window != windows->spared_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            windows->disabled_.push_back(window);
        }
        return TRUE;
    }

    HWND spared_;
    std::vector<HWND> disabled_;
};

}  // namespace

void ReportFailure(const std::exception& failure, std::string_view caption)
{
    // A press or drag under way must not stay half done behind the box: the
    // window that holds the mouse capture is told to cancel it.
    if (const HWND capture = GetCapture())
        SendMessageA(capture, WM_CANCELMODE, 0, 0);
    if (GetCapture() != nullptr)
        ReleaseCapture();

    const HWND activeBefore = GetActiveWindow();
    // Owned by the application window, like the forms, so that the box has
    // no taskbar entry of its own and stays above the windows it blocks, and
    // activating the application from the taskbar brings it up. Modal to the
    // whole application: the box disables its owner itself, and every other
    // window of the application is disabled while it is open.
    const HWND owner = Application != nullptr ? Win32ApplicationOf(*Application).Window() : nullptr;
    {
        const DisabledWindows disabled(owner);
        MessageBoxA(owner, FailureBoxText(failure.what()).c_str(), std::string(caption).c_str(),
                    MB_OK | MB_ICONSTOP | MB_APPLMODAL);
    }

    // Windows hands the activation back to the box's owner, which stands for
    // the application; the window that was active gets it, and with it the
    // focus goes back to its control.
    if (activeBefore != nullptr && IsWindow(activeBefore))
        SetActiveWindow(activeBefore);
}
