/*
 * Starts a private Xvfb server as a child process and drives it over one Xlib connection, so that
 * tests can find, measure and operate the windows of other programs. The constructor fixes the
 * order: the server, then its display number from a pipe, then the connection; shutdown drops the
 * connection before the server. Find, Titles and WindowsAreManaged go through ShownWindows, which
 * asks the server anew on each call, and properties are read through PropertyValue, which owns
 * Xlib's buffer. Mouse and keyboard input comes from xdotool, a separate client of the same
 * display.
 */
#include "tests/e2e/VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A window property's value as the server hands it out, freed with the object.
class PropertyValue {
public:
    // Reads up to `length` 32-bit units of the property of type `type`
    // (AnyPropertyType for any), deleting the property after when `remove`.
    PropertyValue(Display* display, ::Window window, Atom property, long length, Atom type, bool remove = false)
    {
        Atom actualType = 0;
        int format = 0;
        unsigned long remaining = 0;
        // A missing property, or one of another type, still counts as Success but yields zero
        // items, so Text and Numbers come out empty for it as they do after a failure.
        if (XGetWindowProperty(display, window, property, 0, length, remove ? True : False, type, &actualType, &format,
                               &count_, &remaining, &data_) != Success) {
            data_ = nullptr;
            count_ = 0;
        }
    }
    ~PropertyValue()
    {
        if (data_ != nullptr)
            XFree(data_);
    }
    // Two copies would both free the same Xlib buffer.
    PropertyValue(const PropertyValue&) = delete;
    PropertyValue& operator=(const PropertyValue&) = delete;

    // The value as bytes, for format-8 properties such as text.
    std::string Text() const
    {
        return data_ != nullptr ? std::string(reinterpret_cast<const char*>(data_), count_) : std::string();
    }
    // The value as numbers, for format-32 properties: Xlib hands these out
    // as longs.
    std::vector<long> Numbers() const
    {
        const auto* values = reinterpret_cast<const long*>(data_);
        return data_ != nullptr ? std::vector<long>(values, values + count_) : std::vector<long>();
    }

private:
    unsigned char* data_ = nullptr;
    unsigned long count_ = 0;
};

// The limit counts 32-bit units, so 1024 allows 4096 bytes of title. A window without the property
// gives an empty string.
std::string TitleOf(Display* display, ::Window window)
{
    return PropertyValue(display, window, XInternAtom(display, "_NET_WM_NAME", False), 1024,
                         XInternAtom(display, "UTF8_STRING", False))
        .Text();
}

}  // namespace

VirtualDisplay::VirtualDisplay(const std::string& screen)
{
    // Xvfb picks a free display number and writes it to the pipe once it
    // accepts connections.
    int ready[2];
    if (pipe(ready) != 0)
        throw std::runtime_error("pipe failed");
    serverPid_ = fork();
    if (serverPid_ == 0) {
        close(ready[0]);
        // The pipe's write end stays open across exec, so Xvfb can be told its descriptor number
        // as text.
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit keeps the child from running the exit handlers and
        // flushing the stdio buffers it inherited from the test.
        _exit(127);
    }
    // With the parent's copy closed, the loop below sees end of file if Xvfb ends without writing
    // a number; otherwise read would block for good.
    close(ready[1]);
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ready[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    // If Xvfb writes "99" and a newline, the name becomes ":99".
    name_ = ":" + number;
    // A window may go between listing it and asking about it (a box that
    // was just closed); that is no failure of the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    connection_ = XOpenDisplay(name_.c_str());
    if (connection_ == nullptr)
        throw std::runtime_error("cannot connect to " + name_);
}

VirtualDisplay::~VirtualDisplay()
{
    // After Kill both members are reset, so neither step runs a second time.
    if (connection_ != nullptr)
        XCloseDisplay(connection_);
    if (serverPid_ > 0) {
        kill(serverPid_, SIGTERM);
        // Waiting reaps the child, which would otherwise remain as a zombie until the test process
        // ends.
        waitpid(serverPid_, nullptr, 0);
    }
}

void VirtualDisplay::Kill()
{
    // Our own connection goes first: Xlib ends a process whose connection
    // breaks.
    XCloseDisplay(connection_);
    connection_ = nullptr;
    kill(serverPid_, SIGKILL);
    waitpid(serverPid_, nullptr, 0);
    serverPid_ = -1;
}

// Only the presence of the property on the root window counts; the window id it holds is not
// looked at.
bool VirtualDisplay::HasWindowManager() const
{
    return !PropertyValue(connection_, DefaultRootWindow(connection_),
                          XInternAtom(connection_, "_NET_SUPPORTING_WM_CHECK", False), 1, XA_WINDOW)
                .Numbers()
                .empty();
}

bool VirtualDisplay::WindowsAreManaged() const
{
    if (!HasWindowManager())
        return false;
    const ::Window probe = XCreateSimpleWindow(connection_, DefaultRootWindow(connection_), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(connection_, probe);
    XSync(connection_, False);
    bool managed = false;
    // 50 rounds of 10 ms make up the half second. With a manager present ShownWindows reads the
    // manager's own list, so finding the probe there shows that it was taken and not merely
    // mapped.
    for (int wait = 0; wait < 50 && !managed; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::vector<Window> shown = ShownWindows();
        managed = std::find(shown.begin(), shown.end(), probe) != shown.end();
    }
    XDestroyWindow(connection_, probe);
    XSync(connection_, False);
    return managed;
}

// Both sources list windows from bottom to top, and the filter at the end keeps that order.
std::vector<VirtualDisplay::Window> VirtualDisplay::ShownWindows() const
{
    // A window manager lists the windows it manages, bottom first; without
    // one, the top-level windows are the root's children.
    std::vector<Window> candidates;
    if (HasWindowManager()) {
        for (const long window :
             PropertyValue(connection_, DefaultRootWindow(connection_),
                           XInternAtom(connection_, "_NET_CLIENT_LIST_STACKING", False), 4096, XA_WINDOW)
                 .Numbers())
            candidates.push_back(static_cast<Window>(window));
    } else {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children, &count);
        candidates.assign(children, children + count);
        if (children != nullptr)
            XFree(children);
    }
    std::vector<Window> shown;
    for (const Window window : candidates) {
        XWindowAttributes attributes;
        // The call returns zero for a window that has gone since it was listed, which drops it.
        // IsViewable also requires the ancestors to be mapped, so a window inside an unmapped
        // frame is left out.
        if (XGetWindowAttributes(connection_, window, &attributes) && attributes.map_state == IsViewable)
            shown.push_back(window);
    }
    return shown;
}

// When several windows share the title, the lowest in the stack is returned.
VirtualDisplay::Window VirtualDisplay::Find(const std::string& title) const
{
    for (Window window : ShownWindows()) {
        if (TitleOf(connection_, window) == title)
            return window;
    }
    return 0;
}

std::vector<std::string> VirtualDisplay::Titles() const
{
    std::vector<std::string> titles;
    for (Window window : ShownWindows()) {
        std::string title = TitleOf(connection_, window);
        if (!title.empty())
            titles.push_back(std::move(title));
    }
    return titles;
}

VirtualDisplay::Bounds VirtualDisplay::WindowBounds(Window window) const
{
    XWindowAttributes attributes;
    XGetWindowAttributes(connection_, window, &attributes);
    int x = 0;
    int y = 0;
    ::Window child = 0;
    // The attributes give a position relative to the parent, which is the frame once a manager has
    // reparented the window. Translating the window's own origin gives root coordinates in either
    // case.
    XTranslateCoordinates(connection_, window, DefaultRootWindow(connection_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

VirtualDisplay::Bounds VirtualDisplay::FrameBounds(Window window) const
{
    Bounds bounds = WindowBounds(window);
    // Left, right, top, bottom.
    const std::vector<long> frame =
        PropertyValue(connection_, window, XInternAtom(connection_, "_NET_FRAME_EXTENTS", False), 4, XA_CARDINAL)
            .Numbers();
    // Without four extents the plain bounds stand. With extents 1, 1, 20, 5, a window at 100, 100
    // of 300 x 200 becomes 99, 80 of 302 x 225.
    if (frame.size() == 4) {
        bounds.x -= static_cast<int>(frame[0]);
        bounds.y -= static_cast<int>(frame[2]);
        bounds.width += static_cast<int>(frame[0] + frame[1]);
        bounds.height += static_cast<int>(frame[2] + frame[3]);
    }
    return bounds;
}

// Asking for two units leaves the pixels that follow them on the server.
std::pair<int, int> VirtualDisplay::IconSize(Window window) const
{
    // The icon's first image starts with its width, then its height.
    const std::vector<long> size =
        PropertyValue(connection_, window, XInternAtom(connection_, "_NET_WM_ICON", False), 2, XA_CARDINAL).Numbers();
    if (size.size() != 2)
        return {0, 0};
    return {static_cast<int>(size[0]), static_cast<int>(size[1])};
}

void VirtualDisplay::RequestClose(Window window) const
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. The flush sends it off without waiting for the window to close.
    XSendEvent(connection_, window, False, NoEventMask, &event);
    XFlush(connection_);
}

void VirtualDisplay::Sync() const
{
    XSync(connection_, False);
}

void VirtualDisplay::ClearSelection() const
{
    XSetSelectionOwner(connection_, XA_PRIMARY, None, CurrentTime);
    // Waits for the server, so that a selection made afterwards through xdotool's connection
    // cannot be overtaken by this clearing.
    XSync(connection_, False);
}

bool VirtualDisplay::HasSelection() const
{
    return XGetSelectionOwner(connection_, XA_PRIMARY) != None;
}

// Asks the selection's owner to store the text as a property on a window of our own, then waits
// for the notice that it has answered. XNextEvent also flushes the request out.
std::string VirtualDisplay::SelectedText() const
{
    const ::Window requestor = XCreateSimpleWindow(connection_, DefaultRootWindow(connection_), 0, 0, 1, 1, 0, 0, 0);
    const Atom utf8 = XInternAtom(connection_, "UTF8_STRING", False);
    const Atom target = XInternAtom(connection_, "E2E_SELECTION", False);
    XConvertSelection(connection_, XA_PRIMARY, utf8, target, requestor, CurrentTime);

    std::string text;
    for (;;) {
        XEvent event;
        XNextEvent(connection_, &event);
        if (event.type != SelectionNotify || event.xselection.requestor != requestor)
            continue;
        // None means that there is no owner or that it refused the conversion, and the text stays
        // empty. Otherwise the property is read in whatever type the owner chose and deleted.
        if (event.xselection.property != None)
            text = PropertyValue(connection_, requestor, target, 65536, AnyPropertyType, true).Text();
        break;
    }
    XDestroyWindow(connection_, requestor);
    return text;
}

void VirtualDisplay::Xdotool(const std::string& arguments) const
{
    // The assignment in front sets DISPLAY for this one command and leaves the test's own
    // environment alone.
    const std::string command = "DISPLAY=" + name_ + " xdotool " + arguments;
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}
