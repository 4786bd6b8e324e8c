/*
 * Ties the program's entry to the application object's lifetime and turns an escaped failure into
 * exit code 1.
 */
#include "ui/ProgramEntry.h"

#include "ui/Application.h"
#include "ui/DispatchGuard.h"
#include "ui/StartupFailure.h"

int RunProgram(int& argc, char** argv, const std::function<void()>& entry)
{
    // Declared first, so it still exists while the failure is shown.
    TApplication application(argc, argv);
    int exitCode = 0;
    CallGuarded(entry, {}, [&exitCode](const std::exception& failure) {
        ShowStartupFailure(failure);
        exitCode = 1;
    });
    return exitCode;
}
