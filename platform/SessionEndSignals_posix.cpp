#include "platform/SessionEndSignals.h"

#include <cerrno>
#include <csignal>
#include <system_error>

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace platform {

namespace {

sigset_t EndingSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGINT);
    return signals;
}

}  // namespace

SessionEndSignals::SessionEndSignals()
{
    const sigset_t signals = EndingSignals();
    if (const int error = pthread_sigmask(SIG_BLOCK, &signals, nullptr); error != 0)
        throw std::system_error(error, std::generic_category(), "pthread_sigmask");
    descriptor_ = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (descriptor_ < 0)
        throw std::system_error(errno, std::generic_category(), "signalfd");
}

SessionEndSignals::~SessionEndSignals()
{
    close(descriptor_);
}

bool SessionEndSignals::Take()
{
    bool taken = false;
    signalfd_siginfo signal;
    while (read(descriptor_, &signal, sizeof signal) == static_cast<ssize_t>(sizeof signal))
        taken = true;
    return taken;
}

}  // namespace platform
