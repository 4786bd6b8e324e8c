#include "ui/FailureBox.h"

#include "ui/FailureBoxText.h"
#include "ui/qt/DisplayText.h"
#include "ui/qt/FittingMessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

// What the window system delivered while a handler held the thread waits in
// the queue until the thread is free. Once the failure box is open it blocks
// the application's windows, and Qt drops a window system's close request
// for a blocked window unseen: the user's click on the close box, or Alt+F4
// (which the window manager turns into the same request), would be lost. So
// the queue is emptied before the box opens, and the close requests in it
// are held back until the box has been dismissed. Clicks and keys in it are
// dropped: those given during the run are stale (see StaleInput), and those
// given since would have met the box.
class CloseRequestsHeldBack : public QObject {
public:
    // Delivers what waits in the queue, holding back close requests.
    void TakeQueue()
    {
        QApplication::instance()->installEventFilter(this);
        // Qt reads the X connection on a thread of its own, so a request
        // the user made during the run may still be on its way into the
        // queue. Synchronising with the window system (a round trip to the
        // X server, whose answer comes after every event it sent before)
        // brings it in.
        QGuiApplication::sync();
        QCoreApplication::processEvents();
        QApplication::instance()->removeEventFilter(this);
    }

    // Closes the windows whose closing was held back, those that still exist.
    void CarryOut()
    {
        for (const QPointer<QWidget>& window : windows_) {
            if (window != nullptr)
                window->close();
        }
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->isInputEvent())
            return true;
        // Spontaneous: the window system's request, not a close by code.
        if (event->type() == QEvent::Close && event->spontaneous() && receiver->isWidgetType() &&
            static_cast<QWidget*>(receiver)->isWindow()) {
            // Not accepted, so the window stays open behind the box.
            event->ignore();
            windows_.emplace_back(static_cast<QWidget*>(receiver));
            return true;
        }
        return false;
    }

private:
    std::vector<QPointer<QWidget>> windows_;
};

}  // namespace

void ReportFailure(const std::exception& failure, std::string_view caption)
{
    // A press or drag under way must not stay half done behind the box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    CloseRequestsHeldBack closeRequests;
    closeRequests.TakeQueue();
    const QPointer<QWidget> activeBefore = QApplication::activeWindow();

    FittingMessageBox box(QMessageBox::Critical, DisplayText(caption), DisplayText(FailureBoxText(failure.what())),
                          QMessageBox::Ok);
    // The text comes from outside (file paths, the database's messages): it
    // is shown as it stands, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setLayoutDirection(Qt::LeftToRight);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();

    // The box belongs to the application, not to a window, so the window
    // system need not hand the activation back by itself.
    if (activeBefore != nullptr)
        activeBefore->activateWindow();
    // The user asked for it while the program was busy, and has now read why
    // the run failed.
    closeRequests.CarryOut();
}
