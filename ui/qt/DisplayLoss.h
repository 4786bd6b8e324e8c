#pragma once

#include <QtGlobal>

#include <functional>

// Whether the connection to the display is gone: the X server died or
// closed it. False on a platform without such a connection (offscreen).
bool DisplayLost();

// Qt's answer to a lost X connection is to end the process on the spot:
// it warns ("The X11 connection broke") and calls exit(1) from inside its
// event handling, wherever the program is (Xlib's own handler does the
// same). Nothing on the stack is destroyed, so an open database connection
// would be left to the exit handlers of the client library, which then shut
// its engine down under it.
//
// While an object of this class lives, `lost` runs first: on the thread of
// Qt's application object, at the warning that comes before that exit, once
// the connection has really broken. Messages still reach the handler that
// was installed before.
class DisplayLossWatch {
public:
    explicit DisplayLossWatch(std::function<void()> lost);
    ~DisplayLossWatch();

    DisplayLossWatch(const DisplayLossWatch&) = delete;
    DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

private:
    static void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);

    std::function<void()> lost_;
    QtMessageHandler previous_;
    bool told_ = false;
};
