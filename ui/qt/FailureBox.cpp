#include "ui/FailureBox.h"

#include "ui/FailureBoxText.h"
#include "ui/qt/DisplayText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

void ReportFailure(const std::exception& failure, std::string_view caption)
{
    // A press or drag under way must not stay half done behind the box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    const QPointer<QWidget> activeBefore = QApplication::activeWindow();

    QMessageBox box(QMessageBox::Critical, DisplayText(caption), DisplayText(FailureBoxText(failure.what())),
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
}
