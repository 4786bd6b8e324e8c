/*
 * Brings a form's Qt window to the front for tests.
 */
#include "tests/window/ShowActive.h"

#include "ui/qt/WidgetOf.h"

#include <gtest/gtest.h>

#include <QTest>

void ShowActive(TForm& form)
{
    QWidget& window = QtWidgetOf(form);
    window.show();
    window.activateWindow();
    // Activation is only requested above; this wait processes events until it arrives.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}
