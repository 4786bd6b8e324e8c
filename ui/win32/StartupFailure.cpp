/*
 * Puts a startup failure's text in an ownerless modal error box and returns once the user
 * dismisses it.
 */
#include "ui/StartupFailure.h"

#include "platform/FailureTexts.h"
#include "ui/StartupFailureText.h"

#include <windows.h>

#include <string>

void ShowStartupFailure(const std::exception& failure)
{
    MessageBoxA(nullptr, StartupFailureText(failure).c_str(),
                std::string(FailureTexts::kApplicationErrorCaption).c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}
