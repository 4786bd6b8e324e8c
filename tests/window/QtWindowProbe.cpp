// The window probe on Qt: widgets read back through Qt, input made as the
// window system's events with stamps of a clock of the probe's own (Qt tells
// the time of input, never the time now), which runs at the pace of the
// steady clock, as the window system's does.
#include "tests/window_contract/WindowProbe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <csignal>
#include <cstdint>

#include <pthread.h>

#include "tests/window/BoxWatcher.h"
#include "ui/qt/WidgetOf.h"

namespace {

// The thread the program runs on, which the system's requests to end are
// sent to: it may hand a signal to any thread that does not block it.
const pthread_t programThread = pthread_self();

// Milliseconds on the probe's clock; zero is what Qt gives input made by
// code, so the clock starts well above it.
std::uint32_t Now()
{
    static const auto origin = std::chrono::steady_clock::now();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin).count();
    return static_cast<std::uint32_t>(1000000 + elapsed);
}

// Input is stamped in whole milliseconds, and input stamped in the
// millisecond a run ended counts as given during it. Waits until the clock
// has moved on, so that input given next is stamped after whatever ran
// before.
std::uint32_t NextMillisecond()
{
    const std::uint32_t now = Now();
    while (Now() == now)
        QThread::usleep(200);
    return Now();
}

Qt::Key QtKey(Key key)
{
    switch (key) {
    case Key::Space:
        return Qt::Key_Space;
    case Key::Return:
        return Qt::Key_Return;
    case Key::KeypadEnter:
        return Qt::Key_Enter;
    case Key::Escape:
        return Qt::Key_Escape;
    case Key::F1:
        return Qt::Key_F1;
    case Key::Tab:
        break;
    }
    return Qt::Key_Tab;
}

// Where the window system delivers keys: the widget with the focus, or
// the active window when none has it.
QWidget* KeyReceiver()
{
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : QApplication::activeWindow();
}

// A key's press and release; `stamp` zero for none.
std::vector<std::unique_ptr<QEvent>> KeyEvents(Key key, std::uint32_t stamp)
{
    std::vector<std::unique_ptr<QEvent>> events;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        const Qt::Key code = QtKey(key);
        const QString text = code == Qt::Key_Space ? QStringLiteral(" ") : QString();
        auto event = std::make_unique<QKeyEvent>(type, code, Qt::NoModifier, text);
        event->setTimestamp(stamp);
        events.push_back(std::move(event));
    }
    return events;
}

// A left click's press and release in the middle of `widget`; `stamp` zero
// for none.
std::vector<std::unique_ptr<QEvent>> ClickEvents(const QWidget& widget, std::uint32_t stamp)
{
    std::vector<std::unique_ptr<QEvent>> events;
    const QPointF middle = QRectF(widget.rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        auto event = std::make_unique<QMouseEvent>(type, middle, widget.mapToGlobal(middle), Qt::LeftButton, held,
                                                   Qt::NoModifier);
        event->setTimestamp(stamp);
        events.push_back(std::move(event));
    }
    return events;
}

void Send(QWidget* receiver, const std::vector<std::unique_ptr<QEvent>>& events)
{
    ASSERT_NE(receiver, nullptr) << "no window to take the input";
    for (const auto& event : events)
        QApplication::sendEvent(receiver, event.get());
}

void Post(QWidget* receiver, std::vector<std::unique_ptr<QEvent>> events)
{
    ASSERT_NE(receiver, nullptr) << "no window to take the input";
    for (auto& event : events)
        QCoreApplication::postEvent(receiver, event.release());
}

QScrollArea& ScrollerOf(const TForm& form)
{
    return *QtWidgetOf(form).findChild<QScrollArea*>();
}

}  // namespace

void RunAfter(int milliseconds, std::function<void()> action)
{
    QTimer::singleShot(milliseconds, std::move(action));
}

void DeliverWaiting()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool DeliverUntil(const std::function<bool()>& condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        DeliverWaiting();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        QThread::msleep(5);
    }
}

void ShowActive(TForm& form)
{
    QWidget& window = QtWidgetOf(form);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void ShowInactive(TForm& form)
{
    QWidget& window = QtWidgetOf(form);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.show();
}

void HideWindow(TForm& form)
{
    QtWidgetOf(form).hide();
}

void DisableWindow(TForm& form)
{
    QtWidgetOf(form).setEnabled(false);
}

bool IsShown(const TForm& form)
{
    return QtWidgetOf(form).isVisible();
}

bool IsActive(const TForm& form)
{
    return QApplication::activeWindow() == &QtWidgetOf(form);
}

bool TakesInput(const TForm& form)
{
    // An application-modal window blocks every other window of the program.
    const QWidget& window = QtWidgetOf(form);
    const QWidget* modal = QApplication::activeModalWidget();
    return window.isEnabled() && (modal == nullptr || modal == &window);
}

ProbeBounds OuterBoundsOf(const TForm& form)
{
    const QRect frame = QtWidgetOf(form).frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

void SetClientRoom(TForm& form, int width, int height)
{
    // Without a window manager (the offscreen platform) there is no frame.
    QtWidgetOf(form).resize(width, height);
    // The scroll area lays itself out on a posted request.
    QApplication::sendPostedEvents();
}

ScrollBars ScrollBarsOf(const TForm& form)
{
    const QScrollArea& scroller = ScrollerOf(form);
    return {scroller.horizontalScrollBar()->isVisible(), scroller.verticalScrollBar()->isVisible()};
}

bool IsButtonFaceAt(const TForm& form, int x, int y)
{
    const QImage picture = QtWidgetOf(form).grab().toImage();
    return picture.pixelColor(x, y) == QApplication::palette().color(QPalette::Button);
}

ProbeBounds PlaceOf(const TButton& button)
{
    const QPushButton& control = QtWidgetOf(button);
    const QWidget* form = control.window();
    const QPoint place = control.mapTo(form->findChild<QScrollArea*>()->viewport(), QPoint());
    return {place.x(), place.y(), control.width(), control.height()};
}

bool HasFocus(const TButton& button)
{
    return QApplication::focusWidget() == &QtWidgetOf(button);
}

bool IsEnabled(const TButton& button)
{
    return QtWidgetOf(button).isEnabled();
}

int FontPixelHeight(const TButton& button)
{
    return QFontInfo(QtWidgetOf(button).font()).pixelSize();
}

void DisableControl(TButton& button)
{
    QtWidgetOf(button).setEnabled(false);
}

void HideControl(TButton& button)
{
    QtWidgetOf(button).hide();
}

void HoldCapture(TButton& button)
{
    QtWidgetOf(button).grabMouse();
}

bool CaptureHeld()
{
    return QWidget::mouseGrabber() != nullptr;
}

std::function<bool()> ControlExistsCheck(const TButton& button)
{
    const QPointer<QPushButton> control(&QtWidgetOf(button));
    return [control] { return control != nullptr; };
}

void PressKey(Key key)
{
    // The window system's answers (an activation, say) come first.
    DeliverWaiting();
    Send(KeyReceiver(), KeyEvents(key, NextMillisecond()));
}

void Click(const TButton& button)
{
    QPushButton& control = QtWidgetOf(button);
    Send(&control, ClickEvents(control, NextMillisecond()));
}

void GiveKey(Key key)
{
    Post(KeyReceiver(), KeyEvents(key, Now()));
}

void GiveClick(const TButton& button)
{
    QPushButton& control = QtWidgetOf(button);
    Post(&control, ClickEvents(control, Now()));
}

void ClickByCode(const TButton& button)
{
    QPushButton& control = QtWidgetOf(button);
    Send(&control, ClickEvents(control, 0));
}

void GiveClickByCode(const TButton& button)
{
    QPushButton& control = QtWidgetOf(button);
    Post(&control, ClickEvents(control, 0));
}

std::vector<CloseGesture> CloseGestures()
{
    // The window manager's request, which Qt hands the window as a close
    // event: for the close box, Alt+F4 and the taskbar's Close alike.
    return {{"the window manager's close request", [](TForm& mainForm) {
                 QCoreApplication::postEvent(QtWidgetOf(mainForm).windowHandle(), new QCloseEvent);
             }}};
}

std::vector<SessionEnd> SessionEnds()
{
    const auto signalling = [](int signal) { return [signal](TForm&) { pthread_kill(programThread, signal); }; };
    return {{"SIGTERM", signalling(SIGTERM)}, {"SIGHUP", signalling(SIGHUP)}, {"SIGINT", signalling(SIGINT)}};
}

struct BoxProbe::Watch {
    BoxWatcher watcher;
};

BoxProbe::BoxProbe(std::function<void()> whileOpen, bool answer) : watch_(std::make_unique<Watch>())
{
    if (whileOpen)
        watch_->watcher.whileOpen = [whileOpen = std::move(whileOpen)](QMessageBox&) { whileOpen(); };
    watch_->watcher.answer = answer;
}

BoxProbe::~BoxProbe() = default;

std::vector<SeenBox> BoxProbe::Boxes() const
{
    std::vector<SeenBox> boxes;
    for (const BoxWatcher::Box& box : watch_->watcher.Boxes()) {
        SeenBox seen{
            box.caption.toStdString(), box.text.toStdString(), box.icon == QMessageBox::Critical, {}, box.hasOwner};
        for (QMessageBox::StandardButton button : box.buttons)
            seen.buttons.push_back(button == QMessageBox::Ok ? "OK" : "other");
        boxes.push_back(seen);
    }
    return boxes;
}
