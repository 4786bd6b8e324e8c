#include "ui/ProgramEntry.h"

#include "ui/Application.h"
#include "ui/StartupFailure.h"
#include "ui/UnknownFailure.h"

int RunProgram(int& argc, char** argv, const std::function<void()>& entry)
{
    TApplication application(argc, argv);
    try {
        entry();
    } catch (const std::exception& failure) {
        ShowStartupFailure(failure);
        return 1;
    } catch (...) {
        ShowStartupFailure(UnknownFailure());
        return 1;
    }
    return 0;
}
