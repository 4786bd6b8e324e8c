#include "ui/StartupFailure.h"

#include "platform/FailureTexts.h"
#include "ui/StartupFailureText.h"
#include "ui/qt/DisplayText.h"

#include <QMessageBox>

void ShowStartupFailure(const std::exception& failure)
{
    QMessageBox box(QMessageBox::Critical, DisplayText(FailureTexts::kApplicationErrorCaption),
                    DisplayText(StartupFailureText(failure)), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
