#include "platform/Interrupt.h"

#include <csignal>
#include <initializer_list>

namespace platform {

namespace {

volatile std::sig_atomic_t interrupted = 0;

// Only what is safe in a signal handler: the flag. Whoever watches for it
// polls InterruptRequested.
extern "C" void RecordInterrupt(int /*signal*/)
{
    interrupted = 1;
}

}  // namespace

void CatchInterrupts()
{
    struct sigaction action = {};
    action.sa_handler = RecordInterrupt;
    sigemptyset(&action.sa_mask);
    // A system call the signal interrupts is resumed: the client library's
    // network reads must not fail because the user pressed Ctrl+C; the
    // statement is cancelled through the client instead.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool InterruptRequested()
{
    return interrupted != 0;
}

}  // namespace platform
