// Input given while a handler held the thread reaches the window only after
// the handler has returned; it must not start the handler again. The window
// system's stamps are made up here: a handler that takes kRunMs, started by
// input stamped start, ran until about start + kRunMs on that clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

#include "ui/Button.h"
#include "ui/Form.h"

namespace {

constexpr int kRunMs = 30;

// Each test's clock starts well after the last one's, as what a test marks
// stale stays so for the rest of the process.
quint64 NextStart()
{
    static quint64 start = 0;
    return start += 1000000;
}

class InputDuringARun : public testing::Test {
protected:
    void SetUp() override
    {
        button.SetBounds(0, 0, 100, 30);
        button.OnClick = [this](TObject*) {
            ++runs;
            if (duringRun)
                duringRun();
            QThread::msleep(kRunMs);
        };
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    static QKeyEvent* StampedKey(QEvent::Type type, quint64 stamp)
    {
        auto* event = new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        event->setTimestamp(stamp);
        return event;
    }

    void SendSpace(quint64 stamp)
    {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            std::unique_ptr<QKeyEvent> event(StampedKey(type, stamp));
            QApplication::sendEvent(&button, event.get());
        }
    }

    void SendClick(quint64 stamp)
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const QPointF inside(10, 10);
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, inside, button.mapToGlobal(inside), Qt::LeftButton, held, Qt::NoModifier);
            event.setTimestamp(stamp);
            QApplication::sendEvent(&button, &event);
        }
    }

    const quint64 start = NextStart();
    TForm form;
    TButton button{form};
    int runs = 0;
    std::function<void()> duringRun;
};

TEST_F(InputDuringARun, InputStampedWhileARunLastedIsDropped)
{
    SendSpace(start);
    EXPECT_EQ(runs, 1);

    SendSpace(start + 5);
    SendClick(start + kRunMs / 2);
    EXPECT_EQ(runs, 1);

    const quint64 afterwards = start + kRunMs + 1000;
    SendSpace(afterwards);
    EXPECT_EQ(runs, 2);
    SendClick(afterwards + 10);
    EXPECT_EQ(runs, 2);
    SendClick(afterwards + kRunMs + 1000);
    EXPECT_EQ(runs, 3);
}

TEST_F(InputDuringARun, InputQueuedDuringARunIsDroppedWhenItArrives)
{
    duringRun = [this] {
        if (runs == 1) {
            QCoreApplication::postEvent(&button, StampedKey(QEvent::KeyPress, start + 5));
            QCoreApplication::postEvent(&button, StampedKey(QEvent::KeyRelease, start + 6));
        }
    };
    SendSpace(start);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(runs, 1);

    SendSpace(start + kRunMs + 1000);
    EXPECT_EQ(runs, 2);
}

// Events made by code carry no stamp and are never taken for stale input.
TEST_F(InputDuringARun, UnstampedInputIsNeverDropped)
{
    SendSpace(start);
    QTest::keyClick(&button, Qt::Key_Space);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(runs, 3);
}

}  // namespace
