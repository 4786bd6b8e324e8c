#include "platform/Interrupt.h"

#include <windows.h>

#include <atomic>

namespace platform {

namespace {

std::atomic<bool> interrupted{false};

// Runs on a thread of its own that the system starts for the event. Ctrl+C
// and Ctrl+Break are taken as handled; closing the console, logging off and
// shutting down still end the process when this returns, so those wait a
// moment for the program to end its work first.
BOOL WINAPI RecordInterrupt(DWORD event)
{
    interrupted = true;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    Sleep(5000);
    return FALSE;
}

}  // namespace

void CatchInterrupts()
{
    SetConsoleCtrlHandler(RecordInterrupt, TRUE);
}

bool InterruptRequested()
{
    return interrupted;
}

}  // namespace platform
