#pragma once

#include <string>
#include <utility>
#include <vector>

// An X server of the test's own (Xvfb, on a display number it picks itself)
// and a connection to it, both ended with the object. Programs started with
// DISPLAY set to Name() show their windows there. Without a window manager
// windows have no frames, and top-level windows are children of the root
// window; a test may start one (openbox) on the display, which frames them.
class VirtualDisplay {
public:
    using Window = unsigned long;  // X11's window id

    struct Bounds {
        int x;
        int y;
        int width;
        int height;
        bool operator==(const Bounds&) const = default;
    };

    // `screen` is Xvfb's: width x height x depth.
    explicit VirtualDisplay(const std::string& screen = "1024x768x24");
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":<number>", for DISPLAY.
    const std::string& Name() const { return name_; }

    // Whether a window manager has taken the display.
    bool HasWindowManager() const;
    // Whether a window manager manages the windows shown now: one of our own
    // is shown, and the manager must take it within half a second. (Openbox
    // takes the display a moment before it takes windows, and a window shown
    // in that moment stays unseen.)
    bool WindowsAreManaged() const;

    // The shown top-level window with exactly this title, 0 when there is
    // none. Under a window manager: the program's window in the frame.
    Window Find(const std::string& title) const;
    // The titles of the shown top-level windows that have one, in stacking
    // order.
    std::vector<std::string> Titles() const;
    Bounds WindowBounds(Window window) const;
    // The bounds with the frame a window manager put around the window.
    Bounds FrameBounds(Window window) const;
    // The size of the first image of the window's icon, 0 x 0 without one.
    std::pair<int, int> IconSize(Window window) const;

    // Asks the window to close, as a window manager's close box does.
    void RequestClose(Window window) const;

    // Returns once the server has handled every request sent before, so that
    // the events they make are on their way to the programs they are for.
    void Sync() const;

    // The primary selection: what was last selected with the mouse.
    void ClearSelection() const;
    bool HasSelection() const;
    std::string SelectedText() const;

    // Runs xdotool on this display, for input as a user gives it; its
    // arguments are taken as shell words.
    void Xdotool(const std::string& arguments) const;

    // Kills the X server at once, as a display goes when the session ends.
    // The object is of no further use then.
    void Kill();

private:
    std::vector<Window> ShownWindows() const;

    int serverPid_ = -1;
    std::string name_;
    struct _XDisplay* connection_ = nullptr;
};
