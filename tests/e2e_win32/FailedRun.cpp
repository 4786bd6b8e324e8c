/*
 * Points the connection at a database path that does not exist, presses the button, and records
 * the box, the window's state around it and how the program ended.
 */
#include "tests/e2e_win32/FailedRun.h"

#include <windows.h>

#include "tests/fixtures/ConnectionSection.h"

FailedRun RunThatFails(const ProgramFolder& folder)
{
    folder.Write("dbxconnections.ini", ConnectionSection(folder.DatabasePath() + ".missing").Text());
    folder.Write("dbxdrivers.ini", DriverSection("dbexpint.dll", "fbclient.dll"));
    ProgramRun program(folder.ProgramPath());
    FailedRun run{};
    const HWND window = program.MainWindow();
    if (window != nullptr) {
        program.ClickButton();
        run.box = program.WaitForBox();
    }
    if (run.box) {
        run.windowEnabledWhileOpen = IsWindowEnabled(window) != FALSE;
        program.PressOk(*run.box);
        run.windowShownAfterTheBox = IsWindowVisible(window) != FALSE;
        if (program.WaitUntilEnabled(window))
            PostMessageA(window, WM_CLOSE, 0, 0);
    }
    // ExitCode comes first because it answers the late boxes and collects them;
    // BoxesAnsweredAtExit reads that collection.
    run.exitCode = program.ExitCode();
    run.laterBoxes = program.BoxesAnsweredAtExit();
    return run;
}
