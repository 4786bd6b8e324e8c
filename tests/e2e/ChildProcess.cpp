/*
 * Starts a program with fork and execv, then polls or blocks on waitpid until Reap stores its
 * result. A child's status can be collected only once, so ended_ guards the later waitpid and kill
 * calls.
 */
#include "tests/e2e/ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& display)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        execv(program.c_str(), argv.data());
        // Reached only if execv fails; _exit skips the exit handlers and stdio buffers copied from
        // the parent.
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    if (Running()) {
        kill(pid_, SIGKILL);
        // Collects the killed child, which would otherwise stay a zombie.
        Wait();
    }
}

bool ChildProcess::Running()
{
    if (ended_)
        return false;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs.
    if (waitpid(pid_, &status, WNOHANG) == pid_)
        Reap(status);
    return !ended_;
}

int ChildProcess::Wait()
{
    if (!ended_) {
        int status = 0;
        waitpid(pid_, &status, 0);
        Reap(status);
    }
    return exitCode_;
}

std::optional<int> ChildProcess::WaitFor(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return exitCode_;
}

void ChildProcess::Signal(int signal)
{
    // Once reaped, the pid may belong to another process.
    if (!ended_)
        kill(pid_, signal);
}

void ChildProcess::Reap(int status)
{
    ended_ = true;
    // SIGKILL (9), for example, gives 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
