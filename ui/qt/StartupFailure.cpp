/*
 * Shows a startup failure in a modal box and returns once it is dismissed; Qt needs its
 * application object to exist by then.
 */
#include "ui/StartupFailure.h"

#include "platform/FailureTexts.h"
#include "ui/StartupFailureText.h"
#include "ui/qt/DisplayText.h"
#include "ui/qt/FittingMessageBox.h"

void ShowStartupFailure(const std::exception& failure)
{
    FittingMessageBox box(QMessageBox::Critical, DisplayText(FailureTexts::kApplicationErrorCaption),
                          DisplayText(StartupFailureText(failure)), QMessageBox::Ok);
    // Left to itself, Qt guesses the format and would render a failure text that looks like
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
