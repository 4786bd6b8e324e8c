#include "tests/e2e/VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string TitleOf(Display* display, ::Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &remaining,
                           &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

}  // namespace

VirtualDisplay::VirtualDisplay()
{
    // Xvfb picks a free display number and writes it to the pipe once it
    // accepts connections.
    int ready[2];
    if (pipe(ready) != 0)
        throw std::runtime_error("pipe failed");
    serverPid_ = fork();
    if (serverPid_ == 0) {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ready[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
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
    if (connection_ != nullptr)
        XCloseDisplay(connection_);
    if (serverPid_ > 0) {
        kill(serverPid_, SIGTERM);
        waitpid(serverPid_, nullptr, 0);
    }
}

VirtualDisplay::Window VirtualDisplay::Find(const std::string& title) const
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children, &count);
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(connection_, children[i], &attributes) && attributes.map_state == IsViewable &&
            TitleOf(connection_, children[i]) == title)
            found = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

VirtualDisplay::Bounds VirtualDisplay::WindowBounds(Window window) const
{
    XWindowAttributes attributes;
    XGetWindowAttributes(connection_, window, &attributes);
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(connection_, window, DefaultRootWindow(connection_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

std::pair<int, int> VirtualDisplay::IconSize(Window window) const
{
    const Atom icon = XInternAtom(connection_, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::pair<int, int> size{0, 0};
    if (XGetWindowProperty(connection_, window, icon, 0, 2, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data) == Success &&
        data != nullptr) {
        // Format-32 data arrives as longs: width, then height.
        const auto* values = reinterpret_cast<const long*>(data);
        if (count == 2)
            size = {static_cast<int>(values[0]), static_cast<int>(values[1])};
        XFree(data);
    }
    return size;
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
    XSendEvent(connection_, window, False, NoEventMask, &event);
    XFlush(connection_);
}

void VirtualDisplay::ClearSelection() const
{
    XSetSelectionOwner(connection_, XA_PRIMARY, None, CurrentTime);
    XSync(connection_, False);
}

bool VirtualDisplay::HasSelection() const
{
    return XGetSelectionOwner(connection_, XA_PRIMARY) != None;
}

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
        if (event.xselection.property != None) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long remaining = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(connection_, requestor, target, 0, 65536, True, AnyPropertyType, &type, &format,
                                   &count, &remaining, &data) == Success &&
                data != nullptr) {
                text.assign(reinterpret_cast<char*>(data), count);
                XFree(data);
            }
        }
        break;
    }
    XDestroyWindow(connection_, requestor);
    return text;
}

void VirtualDisplay::Xdotool(const std::string& arguments) const
{
    const std::string command = "DISPLAY=" + name_ + " xdotool " + arguments;
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}
