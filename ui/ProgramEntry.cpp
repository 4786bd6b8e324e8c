#include "ui/ProgramEntry.h"

#include "ui/Application.h"
#include "ui/StartupFailure.h"
#include "platform/Exception.h"
#include "platform/FailureTexts.h"

int RunProgram(int& argc, char** argv, const std::function<void()>& entry)
{
    TApplication application(argc, argv);
    try {
        entry();
    } catch (const std::exception& failure) {
        ShowStartupFailure(failure);
        return 1;
    } catch (...) {
        ShowStartupFailure(Exception(std::string(FailureTexts::kUnknownFailure)));
        return 1;
    }
    return 0;
}
