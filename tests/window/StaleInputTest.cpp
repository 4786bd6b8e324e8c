// Input given while a handler held the thread, on Qt, with the window
// system's stamps made up here: a handler that takes kRunMs, started by
// input stamped start, ran until about start + kRunMs on that clock. That
// such input is dropped is the contract's (tests/window_contract); here the
// stamps of a clock that wraps, and the queue Qt's failure box takes first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

#include "platform/Exception.h"
#include "tests/window/BoxWatcher.h"
#include "tests/window_contract/WindowProbe.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/qt/WidgetOf.h"

namespace {

constexpr int kRunMs = 30;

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
            if (fails)
                throw Exception("run failed");
        };
        ASSERT_NO_FATAL_FAILURE(ShowActive(form));
    }

    // What a test marks stale would otherwise stay so until input stamped
    // after it arrives, and the next test's clock may start anywhere.
    void TearDown() override { ForgetStaleInput(); }

    void ForgetStaleInput() { SendKey(Qt::Key_A, last + kRunMs + 1000); }

    static QKeyEvent* StampedKey(QEvent::Type type, quint32 stamp, Qt::Key key = Qt::Key_Space)
    {
        auto* event = new QKeyEvent(type, key, Qt::NoModifier, QString(QChar(key)).toLower());
        event->setTimestamp(stamp);
        return event;
    }

    // Space presses the button; a letter presses nothing.
    void SendKey(Qt::Key key, quint32 stamp)
    {
        last = stamp;
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            std::unique_ptr<QKeyEvent> event(StampedKey(type, stamp, key));
            QApplication::sendEvent(&control, event.get());
        }
    }

    void SendSpace(quint32 stamp) { SendKey(Qt::Key_Space, stamp); }

    const quint32 start = 1000000;
    quint32 last = start;  // the stamp of the input sent last
    TForm form;
    TButton button{form};
    QPushButton& control = QtWidgetOf(button);
    int runs = 0;
    std::function<void()> duringRun;
    bool fails = false;
};

// After a run that failed, the input queued meanwhile is dropped before the
// failure box opens: it starts no second run behind the box and answers no
// box. Input stamped after the run's end but queued before the box opened
// would have met the box, and goes the same way.
TEST_F(InputDuringARun, InputQueuedDuringAFailedRunIsDroppedBeforeTheBox)
{
    fails = true;
    const quint32 afterTheRun = start + kRunMs + 1000;
    duringRun = [&] {
        for (quint32 stamp : {start + 5, afterTheRun}) {
            QCoreApplication::postEvent(&control, StampedKey(QEvent::KeyPress, stamp));
            QCoreApplication::postEvent(&control, StampedKey(QEvent::KeyRelease, stamp + 1));
        }
    };
    BoxWatcher watcher;
    SendSpace(start);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(watcher.Boxes().size(), 1u);
    last = afterTheRun;
}

// The window system's clock is 32 bits of milliseconds and wraps around
// after about 49.7 days; a mark made before the wrap must neither spread
// over the clock's whole range nor outlive the input that follows it.
TEST_F(InputDuringARun, StampsAreReadAcrossTheClocksWrap)
{
    struct Step {
        Qt::Key key;
        quint32 stamp;
        int runsAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const quint32 nearTheEnd = 0xFFFFF000;
    const Case cases[] = {
        {"the run ends after the wrap",
         {{Qt::Key_Space, 0xFFFFFFF6, 1}, {Qt::Key_Space, 5, 1}, {Qt::Key_Space, 1000, 2}}},
        {"input just after the wrap", {{Qt::Key_Space, nearTheEnd, 1}, {Qt::Key_Space, 100, 2}}},
        // Fresh input (the failure box's OK, say) forgets the mark, so that a
        // press more than half the clock's range later still counts.
        {"fresh input forgets the mark",
         {{Qt::Key_Space, nearTheEnd, 1},
          {Qt::Key_A, nearTheEnd + 1000, 1},
          {Qt::Key_Space, nearTheEnd + 0x80000000u + 2000, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runs = 0;
        for (const Step& step : c.steps) {
            SendKey(step.key, step.stamp);
            EXPECT_EQ(runs, step.runsAfter) << "after the input stamped " << step.stamp;
        }
        ForgetStaleInput();
    }
}

}  // namespace
