#include "ui/qt/DisplayLoss.h"

#include <QGuiApplication>
#include <QThread>

#include <xcb/xcb.h>

namespace {

// The watch of the application, at most one at a time.
DisplayLossWatch* current = nullptr;

}  // namespace

bool DisplayLost()
{
    // Other platforms may answer for X11 too (offscreen does), without an
    // X connection of Qt's own.
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* const connection = x11 != nullptr ? x11->connection() : nullptr;
    return connection != nullptr && xcb_connection_has_error(connection) != 0;
}

DisplayLossWatch::DisplayLossWatch(std::function<void()> lost) : lost_(std::move(lost))
{
    current = this;
    previous_ = qInstallMessageHandler(OnMessage);
}

DisplayLossWatch::~DisplayLossWatch()
{
    qInstallMessageHandler(previous_);
    current = nullptr;
}

void DisplayLossWatch::OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    DisplayLossWatch* const watch = current;
    if (watch == nullptr)
        return;
    if (watch->previous_ != nullptr)
        watch->previous_(type, context, text);
    // The state of the connection decides, not the wording of the warning.
    const QCoreApplication* const application = QCoreApplication::instance();
    if (type == QtDebugMsg || type == QtInfoMsg || watch->told_ || application == nullptr ||
        QThread::currentThread() != application->thread() || !DisplayLost())
        return;
    watch->told_ = true;
    watch->lost_();
}
